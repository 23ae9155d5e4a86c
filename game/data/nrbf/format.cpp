/*
 * Answers two kinds of question about the codes in an object stream: how few bytes a primitive
 * value can take, and what a code is called in error messages. The size lets the reader refuse an
 * impossible array length before it reserves memory. Nothing here keeps state, and the returned
 * names are views of string literals, so they stay valid for the whole run.
 */
#include "game/data/nrbf/format.h"

namespace game::nrbf {

// A lower bound, not the exact size: a Char or Decimal may take more. The result is at least 1 for
// each input, which readElements relies on because it divides the remaining bytes by it. With 10
// bytes left and Int32, that allows 10 / 4 = 2 elements.
std::size_t minimumEncodedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Char:     // UTF-8, one to four bytes
        case PrimitiveType::Decimal:  // length-prefixed text
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // These two fall out to the 1 below, which keeps the divisor nonzero.
        case PrimitiveType::Null:
        case PrimitiveType::String: break;
    }
    return 1;
}

// Takes the raw byte rather than the enum because it also names codes the reader has just refused;
// one that matches no case gives "unknown record".
std::string_view recordTypeName(std::uint8_t code) {
    switch (static_cast<RecordType>(code)) {
        case RecordType::SerializedStreamHeader: return "serialization header";
        case RecordType::ClassWithId: return "class with id";
        case RecordType::SystemClassWithMembers: return "system class with members";
        case RecordType::ClassWithMembers: return "class with members";
        case RecordType::SystemClassWithMembersAndTypes: return "system class with members and types";
        case RecordType::ClassWithMembersAndTypes: return "class with members and types";
        case RecordType::BinaryObjectString: return "string";
        case RecordType::BinaryArray: return "binary array";
        case RecordType::MemberPrimitiveTyped: return "typed primitive";
        case RecordType::MemberReference: return "member reference";
        case RecordType::ObjectNull: return "null";
        case RecordType::MessageEnd: return "message end";
        case RecordType::BinaryLibrary: return "library";
        case RecordType::ObjectNullMultiple256: return "null run (short)";
        case RecordType::ObjectNullMultiple: return "null run";
        case RecordType::ArraySinglePrimitive: return "primitive array";
        case RecordType::ArraySingleObject: return "object array";
        case RecordType::ArraySingleString: return "string array";
        case RecordType::MethodCall: return "method call";
        case RecordType::MethodReturn: return "method return";
    }
    return "unknown record";
}

std::string_view primitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    // Reached for a value cast from a byte that matches no enumerator.
    return "unknown primitive";
}

}  // namespace game::nrbf
