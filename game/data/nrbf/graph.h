#pragma once
// The object graph an object stream holds: strings, class instances and arrays, with references
// already resolved to positions in Graph::objects. Names and texts are views into the stream
// (the graph's own copy, or the caller's bytes for readGraphInPlace); member lists and elements
// live in the graph's arena. That is why a Graph can be moved but not copied.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/data/nrbf/arena.h"
#include "game/data/nrbf/format.h"

namespace game::nrbf {

struct ObjectRef {
    std::uint32_t index = 0;  // into Graph::objects
    bool operator==(const ObjectRef&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};
struct Char {
    char32_t codePoint = 0;
    bool operator==(const Char&) const = default;
};
struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
struct DateTime {
    std::uint64_t raw = 0;  // ticks in the low 62 bits, kind in the top two
    bool operator==(const DateTime&) const = default;
};
// A decimal travels as text; the text sits in Graph::decimalTexts so that a Value stays small.
struct Decimal {
    std::uint32_t textIndex = 0;
    bool operator==(const Decimal&) const = default;
};

// One member value or array element: a primitive, null, or a reference to an object.
using Value =
    std::variant<Null, bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
                 std::int64_t, std::uint64_t, float, double, Char, TimeSpan, DateTime, Decimal, ObjectRef>;

struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // for Primitive and PrimitiveArray
    std::string_view className;                     // for SystemClass and Class
    std::int32_t libraryId = 0;                     // for Class
};

// Name and member layout of a class, shared by every instance that refers to it.
struct ClassLayout {
    std::string_view name;
    std::optional<std::int32_t> libraryId;  // absent for system classes
    std::span<const std::string_view> memberNames;
    std::span<const MemberType> memberTypes;  // one per member when withMemberTypes
    bool withMemberTypes = false;             // false: every value is a record of its own
    // Position of the member with this name, or -1.
    int findMember(std::string_view memberName) const;
};

struct StringObject {
    std::string_view value;
};

struct ClassObject {
    const ClassLayout* layout = nullptr;  // owned by the Graph; shared by instances of one layout
    std::span<const Value> members;       // in layout order
    std::size_t offset = 0;               // where its record starts, for error messages

    const Value* member(std::string_view name) const;
};

struct ArrayElement {
    std::int32_t index = 0;
    Value value;
};

struct ArrayObject {
    MemberType elementType;
    BinaryArrayType shape = BinaryArrayType::Single;
    std::span<const std::int32_t> lengths;      // one per dimension
    std::span<const std::int32_t> lowerBounds;  // one per dimension
    std::int32_t length = 0;                    // all elements over all dimensions
    // The elements that are not null, in index order. Null elements are not stored, so a long run of
    // nulls (one short record in the stream) costs no memory.
    std::span<const ArrayElement> elements;
    std::size_t offset = 0;

    Value at(std::int32_t index) const { return element(index); }
    // The same without a copy; absent and null elements give a shared Null.
    const Value& element(std::int32_t index) const {
        if (elements.size() == static_cast<std::size_t>(length) && index >= 0 && index < length) {
            return elements[static_cast<std::size_t>(index)].value;  // no nulls: position is index
        }
        return sparseElement(index);
    }

private:
    const Value& sparseElement(std::int32_t index) const;
};

using Object = std::variant<StringObject, ClassObject, ArrayObject>;

struct Graph {
    Graph() = default;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    std::vector<std::uint8_t> bytes;  // the stream, unless read in place; names and texts point into it
    Arena arena;                      // member values, elements, member names and types, layouts
    std::vector<Object> objects;
    ObjectRef root;
    std::vector<std::pair<std::int32_t, std::string_view>> libraries;  // library id, full library name
    std::vector<std::string_view> decimalTexts;

    const Object& object(ObjectRef ref) const { return objects[ref.index]; }
    // The object a value refers to, when it refers to one of that kind; nullptr otherwise.
    const StringObject* stringAt(const Value& value) const;
    const ClassObject* classAt(const Value& value) const;
    const ArrayObject* arrayAt(const Value& value) const;
    const ClassObject* rootClass() const;
    // Library name of a class layout; empty for system classes.
    std::string_view libraryName(const ClassLayout& layout) const;
};

}  // namespace game::nrbf
