#pragma once
// Writes object-stream records one after another. The caller decides the records, their ids and
// their order; this class only encodes them, so any conforming stream can be produced with it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "game/data/nrbf/format.h"

namespace game::nrbf {

struct MemberTypeSpec {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // for Primitive and PrimitiveArray
    std::string_view className;                     // for SystemClass and Class
    std::int32_t libraryId = 0;                     // for Class
};

constexpr MemberTypeSpec primitiveMember(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
constexpr MemberTypeSpec primitiveArrayMember(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, 0}; }
constexpr MemberTypeSpec stringMember() { return {BinaryType::String, PrimitiveType::Null, {}, 0}; }
constexpr MemberTypeSpec systemClassMember(std::string_view name) {
    return {BinaryType::SystemClass, PrimitiveType::Null, name, 0};
}
constexpr MemberTypeSpec classMember(std::string_view name, std::int32_t libraryId) {
    return {BinaryType::Class, PrimitiveType::Null, name, libraryId};
}

struct MemberSpec {
    std::string_view name;
    MemberTypeSpec type;
};

class StreamWriter {
public:
    void header(std::int32_t rootId, std::int32_t headerId = -1);
    void library(std::int32_t libraryId, std::string_view name);

    // Class records. The member values follow, in member order: primitives through the inline
    // writers below, everything else as a record (string, reference, null or a nested object).
    void classWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                  std::span<const MemberSpec> members, std::int32_t libraryId);
    void systemClassWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                        std::span<const MemberSpec> members);
    void classWithMembers(std::int32_t objectId, std::string_view className,
                          std::span<const std::string_view> memberNames, std::int32_t libraryId);
    void systemClassWithMembers(std::int32_t objectId, std::string_view className,
                                std::span<const std::string_view> memberNames);
    void classWithId(std::int32_t objectId, std::int32_t layoutObjectId);
    // A class record whose part after the object id was encoded earlier (see classRecordTail), for
    // a writer that writes the same layout into many streams.
    void classWithEncodedLayout(RecordType type, std::int32_t objectId, std::span<const std::uint8_t> tail);
    // That part of the class record just written: everything after its record type and object id.
    static std::vector<std::uint8_t> classRecordTail(std::span<const std::uint8_t> classRecord) {
        return {classRecord.begin() + 5, classRecord.end()};
    }

    // Array records; the elements follow.
    void arraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType elementType);
    void arraySingleObject(std::int32_t objectId, std::int32_t length);
    void arraySingleString(std::int32_t objectId, std::int32_t length);
    void binaryArraySingle(std::int32_t objectId, std::int32_t length, const MemberTypeSpec& elementType);

    void string(std::int32_t objectId, std::string_view value);
    void reference(std::int32_t objectId);
    void null();
    void nullRun(std::int32_t count);     // the short form up to 255, the long form beyond
    void int32Typed(std::int32_t value);  // a boxed Int32 where no member type says what follows
    void messageEnd();

    // Inline primitive values: members declared primitive and primitive array elements.
    void boolean(bool value) { put(static_cast<std::uint8_t>(value ? 1 : 0)); }
    void int32(std::int32_t value) { put(value); }
    void single(float value) { put(value); }
    void float64(double value) { put(value); }
    void int64(std::int64_t value) { put(value); }

    void reserve(std::size_t bytes) {
        if (bytes > bytes_.size()) bytes_.resize(bytes);
    }
    std::span<const std::uint8_t> bytes() const { return std::span(bytes_).first(size_); }
    std::vector<std::uint8_t> take() {
        bytes_.resize(size_);
        size_ = 0;
        return std::move(bytes_);
    }

private:
    // bytes_ is kept larger than what is written (size_), so that most writes are a plain copy.
    std::uint8_t* grow(std::size_t count) {
        if (size_ + count > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, size_ + count + 256));
        std::uint8_t* at = bytes_.data() + size_;
        size_ += count;
        return at;
    }
    template <typename T>
    void put(T value) {
        std::memcpy(grow(sizeof(T)), &value, sizeof(T));
    }
    void record(RecordType type) { put(static_cast<std::uint8_t>(type)); }
    void lengthPrefixed(std::string_view text);
    void classInfo(std::int32_t objectId, std::string_view className, std::span<const MemberSpec> members);
    void memberTypes(std::span<const MemberSpec> members);
    void additionalTypeInfo(const MemberTypeSpec& type);

    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

}  // namespace game::nrbf
