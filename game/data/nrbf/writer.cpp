/*
 * Appends records to one growing buffer: a type byte first, then the fields in the order the
 * format fixes, numbers copied in the machine's own byte order. The class and array methods write
 * just the head of a record; the caller must follow it with exactly the values or elements that
 * head announces. No method checks ids, counts or order, so a wrong sequence of calls yields a
 * stream that readers refuse or misread.
 */
#include "game/data/nrbf/writer.h"

namespace game::nrbf {

// 300 becomes AC 02: the low seven bits 0x2C with the continuation bit, then 2. The do-while makes
// an empty text write its single zero byte.
void StreamWriter::lengthPrefixed(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {  // seven bits at a time, low first, high bit set while more follow
        std::uint8_t part = length & 0x7F;
        length >>= 7;
        if (length != 0) part |= 0x80;
        put(part);
    } while (length != 0);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty()) std::memcpy(grow(text.size()), text.data(), text.size());
}

void StreamWriter::header(std::int32_t rootId, std::int32_t headerId) {
    record(RecordType::SerializedStreamHeader);
    put(rootId);
    put(headerId);
    put(std::int32_t{1});  // major version
    put(std::int32_t{0});  // minor version
}

void StreamWriter::library(std::int32_t libraryId, std::string_view name) {
    record(RecordType::BinaryLibrary);
    put(libraryId);
    lengthPrefixed(name);
}

// The part shared by the two records that carry types; the types, and for non-system classes the
// library id, come after it.
void StreamWriter::classInfo(std::int32_t objectId, std::string_view className, std::span<const MemberSpec> members) {
    put(objectId);
    lengthPrefixed(className);
    put(static_cast<std::int32_t>(members.size()));
    for (const MemberSpec& member : members) lengthPrefixed(member.name);
}

// What follows a type code depends on the code, and a reader has no length to skip by, so the
// types without extra data must write nothing here.
void StreamWriter::additionalTypeInfo(const MemberTypeSpec& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: put(static_cast<std::uint8_t>(type.primitive)); break;
        case BinaryType::SystemClass: lengthPrefixed(type.className); break;
        case BinaryType::Class:
            lengthPrefixed(type.className);
            put(type.libraryId);
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray: break;
    }
}

// Two passes, because the format puts all type codes before all extra parts: an Int32 and then a
// String member give two codes, then the one byte naming Int32.
void StreamWriter::memberTypes(std::span<const MemberSpec> members) {
    for (const MemberSpec& member : members) put(static_cast<std::uint8_t>(member.type.binaryType));
    for (const MemberSpec& member : members) additionalTypeInfo(member.type);
}

void StreamWriter::classWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                            std::span<const MemberSpec> members, std::int32_t libraryId) {
    record(RecordType::ClassWithMembersAndTypes);
    classInfo(objectId, className, members);
    memberTypes(members);
    // The library id closes the layout, so the first member value comes directly after it.
    put(libraryId);
}

void StreamWriter::systemClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                                  std::span<const MemberSpec> members) {
    record(RecordType::SystemClassWithMembersAndTypes);
    classInfo(objectId, className, members);
    memberTypes(members);
}

// Writes no member types, so a reader has to know from elsewhere how to read the values.
void StreamWriter::classWithMembers(std::int32_t objectId, std::string_view className,
                                    std::span<const std::string_view> memberNames, std::int32_t libraryId) {
    record(RecordType::ClassWithMembers);
    put(objectId);
    lengthPrefixed(className);
    put(static_cast<std::int32_t>(memberNames.size()));
    for (std::string_view name : memberNames) lengthPrefixed(name);
    put(libraryId);
}

void StreamWriter::systemClassWithMembers(std::int32_t objectId, std::string_view className,
                                          std::span<const std::string_view> memberNames) {
    record(RecordType::SystemClassWithMembers);
    put(objectId);
    lengthPrefixed(className);
    put(static_cast<std::int32_t>(memberNames.size()));
    for (std::string_view name : memberNames) lengthPrefixed(name);
}

// The values follow in the member order of the object layoutObjectId names, whose record with the
// full layout has to come earlier in the stream.
void StreamWriter::classWithId(std::int32_t objectId, std::int32_t layoutObjectId) {
    record(RecordType::ClassWithId);
    put(objectId);
    put(layoutObjectId);
}

// The type must be the one the tail was cut from, since it decides how the tail is read.
// classRecordTail drops five bytes, the type and the four-byte id, which are the two fields
// written here.
void StreamWriter::classWithEncodedLayout(RecordType type, std::int32_t objectId, std::span<const std::uint8_t> tail) {
    record(type);
    put(objectId);
    if (!tail.empty()) std::memcpy(grow(tail.size()), tail.data(), tail.size());
}

// The length counts elements, not bytes; the raw values follow with no record type of their own.
void StreamWriter::arraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType elementType) {
    record(RecordType::ArraySinglePrimitive);
    put(objectId);
    put(length);
    put(static_cast<std::uint8_t>(elementType));
}

void StreamWriter::arraySingleObject(std::int32_t objectId, std::int32_t length) {
    record(RecordType::ArraySingleObject);
    put(objectId);
    put(length);
}

void StreamWriter::arraySingleString(std::int32_t objectId, std::int32_t length) {
    record(RecordType::ArraySingleString);
    put(objectId);
    put(length);
}

// A single-dimension array has rank 1 and so one length, with no lower bounds. For a class element
// type the extra part is the class name and library id.
void StreamWriter::binaryArraySingle(std::int32_t objectId, std::int32_t length, const MemberTypeSpec& elementType) {
    record(RecordType::BinaryArray);
    put(objectId);
    put(static_cast<std::uint8_t>(BinaryArrayType::Single));
    put(std::int32_t{1});  // rank
    put(length);
    put(static_cast<std::uint8_t>(elementType.binaryType));
    additionalTypeInfo(elementType);
}

void StreamWriter::string(std::int32_t objectId, std::string_view value) {
    record(RecordType::BinaryObjectString);
    put(objectId);
    lengthPrefixed(value);
}

void StreamWriter::reference(std::int32_t objectId) {
    record(RecordType::MemberReference);
    put(objectId);
}

void StreamWriter::null() { record(RecordType::ObjectNull); }

// Picks the shortest form: one null takes one byte, 2 to 255 take two, and 256 or more take five.
// The count must be at least 1, as FastRecordReader refuses an empty run.
void StreamWriter::nullRun(std::int32_t count) {
    if (count == 1) {
        null();
    } else if (count <= 255) {
        record(RecordType::ObjectNullMultiple256);
        put(static_cast<std::uint8_t>(count));
    } else {
        record(RecordType::ObjectNullMultiple);
        put(count);
    }
}

// The type byte tells the reader how to decode the four bytes after it.
void StreamWriter::int32Typed(std::int32_t value) {
    record(RecordType::MemberPrimitiveTyped);
    put(static_cast<std::uint8_t>(PrimitiveType::Int32));
    put(value);
}

void StreamWriter::messageEnd() { record(RecordType::MessageEnd); }

}  // namespace game::nrbf
