/*
 * Turns a serialized object stream into a Graph in two passes. readStream walks the records once,
 * giving each object an index and filling its values; a reference may point forward, so it is
 * queued in pending_ with the slot it fills. resolve then runs after the last record, replaces
 * queued references with indexes, checks them against the slot's declared type and finds the root.
 * Both passes stop at the first failure, which fail keeps in error_ for run to return. Counts and
 * lengths are compared with the bytes left before memory is reserved for them.
 */
#include "game/data/nrbf/reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "game/data/nrbf/byte_cursor.h"
#include "game/data/nrbf/utf8.h"

namespace game::nrbf {
namespace {

// What a value slot accepts, from its declared member type.
enum class SlotKind { Any, String, ClassOrArray, Array, PrimitiveArray };
// A default-made rule accepts anything, which is what a class without member types gets for each
// slot.
struct SlotRule {
    SlotKind kind = SlotKind::Any;
    PrimitiveType primitive = PrimitiveType::Null;  // element type for PrimitiveArray
};

// Primitive falls through to Any, but readClass and readElements read inline primitives before
// they ask for a rule. Object and string arrays share one rule, so their element types are not
// told apart.
SlotRule slotRuleFor(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::String: return {SlotKind::String};
        case BinaryType::SystemClass:
        case BinaryType::Class: return {SlotKind::ClassOrArray};
        case BinaryType::ObjectArray:
        case BinaryType::StringArray: return {SlotKind::Array};
        case BinaryType::PrimitiveArray: return {SlotKind::PrimitiveArray, type.primitive};
        case BinaryType::Primitive:
        case BinaryType::Object: break;
    }
    return {SlotKind::Any};
}

std::string describeRule(const SlotRule& rule) {
    switch (rule.kind) {
        case SlotKind::String: return "a string";
        case SlotKind::ClassOrArray: return "a class instance or array";
        case SlotKind::Array: return "an array";
        case SlotKind::PrimitiveArray: return "an array of " + std::string(primitiveTypeName(rule.primitive));
        case SlotKind::Any: break;
    }
    return "an object";
}

std::string describeObject(const Object& object) {
    if (std::holds_alternative<StringObject>(object)) return "a string";
    if (const auto* instance = std::get_if<ClassObject>(&object)) {
        return "an instance of \"" + std::string(instance->layout->name) + "\"";
    }
    const auto& array = std::get<ArrayObject>(object);
    if (array.elementType.binaryType == BinaryType::Primitive) {
        return "an array of " + std::string(primitiveTypeName(array.elementType.primitive));
    }
    return "an array";
}

// Checks an object once its content is known: inline objects in readValueRecord, referenced ones
// in resolve. A null never gets here, so it fits each kind of slot.
bool objectFits(const SlotRule& rule, const Object& object) {
    switch (rule.kind) {
        case SlotKind::Any: return true;
        case SlotKind::String: return std::holds_alternative<StringObject>(object);
        case SlotKind::ClassOrArray: return !std::holds_alternative<StringObject>(object);
        case SlotKind::Array: return std::holds_alternative<ArrayObject>(object);
        case SlotKind::PrimitiveArray: {
            const auto* array = std::get_if<ArrayObject>(&object);
            return array != nullptr && array->elementType.binaryType == BinaryType::Primitive &&
                   array->elementType.primitive == rule.primitive;
        }
    }
    return false;
}

// readStream and readValueRecord use this and isArrayRecord to sort codes before they call
// readObject, which takes whatever is neither string nor class for an array.
bool isClassRecord(RecordType type) {
    return type == RecordType::ClassWithId || type == RecordType::SystemClassWithMembers ||
           type == RecordType::ClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes ||
           type == RecordType::ClassWithMembersAndTypes;
}
bool isArrayRecord(RecordType type) {
    return type == RecordType::BinaryArray || type == RecordType::ArraySinglePrimitive ||
           type == RecordType::ArraySingleObject || type == RecordType::ArraySingleString;
}

std::string codeText(std::uint8_t code) {
    return std::string(recordTypeName(code)) + " (record type " + std::to_string(code) + ")";
}

// A value slot filled with a reference whose target is looked up once the whole stream is read.
struct PendingReference {
    // Exactly one of slot and scratchIndex is set at a time: a class member starts with its slot,
    // while an array element starts with a scratch index and trades it for a slot in readElements.
    static constexpr std::size_t notInScratch = static_cast<std::size_t>(-1);
    Value* slot = nullptr;                    // in the arena; set once the element leaves the scratch list
    std::size_t scratchIndex = notInScratch;  // an array element still being collected
    std::int32_t id = 0;
    // Kept for resolve, since the target may not have been read yet.
    SlotRule rule;
    std::size_t offset = 0;
};

// Object id -> position in Graph::objects. Streams number their objects from 1 upwards, so small
// ids live in a plain table that grows as needed; any others fall back to a hash map.
class IdTable {
public:
    // The limit is the stream's size in bytes, and an object takes more than one byte, so ids
    // counted up from 1 stay below it. It also caps the table's memory, whatever ids the stream
    // claims.
    explicit IdTable(std::size_t denseLimit) : denseLimit_(denseLimit) {}
    void reserve(std::size_t ids) { dense_.resize(std::min(ids, denseLimit_), 0); }

    // Returns false and stores nothing when the id is already present.
    bool insert(std::int32_t id, std::uint32_t index) {
        if (id >= 0 && static_cast<std::size_t>(id) < denseLimit_) {
            const auto slot = static_cast<std::size_t>(id);
            // Grows to at least twice the size so that rising ids cost few resizes, and never past
            // denseLimit_. With 8 entries and id 8, that is max(9, 16) = 16, if the limit allows
            // it. The id is below the limit, so its slot fits either way.
            if (slot >= dense_.size()) dense_.resize(std::min(denseLimit_, std::max(slot + 1, dense_.size() * 2)), 0);
            if (dense_[slot] != 0) return false;
            // Stored plus one because 0 marks an empty entry: index 0 is kept as 1, and find takes
            // the one off again.
            dense_[slot] = index + 1;
            return true;
        }
        return sparse_.emplace(id, index).second;
    }

    std::optional<std::uint32_t> find(std::int32_t id) const {
        if (id >= 0 && static_cast<std::size_t>(id) < denseLimit_) {
            const auto slot = static_cast<std::size_t>(id);
            if (slot < dense_.size() && dense_[slot] != 0) return dense_[slot] - 1;
            return std::nullopt;
        }
        const auto found = sparse_.find(id);
        if (found == sparse_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::size_t denseLimit_;
    std::vector<std::uint32_t> dense_;  // index + 1; 0 for none
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};

// One member value or array element as read: a value, or a run of nulls (arrays only).
struct Item {
    Value value;
    // 0 means that value holds the element; a run read from the stream is at least 1.
    std::int32_t nullRun = 0;
};

// Good for one stream: construct it, call run and discard it, since run moves the graph out.
class GraphReader {
public:
    // The copy is made first because in_ is set over graph_.bytes; this relies on graph_ being
    // declared before in_. The id limit uses the size of the caller's bytes, which is the same for
    // both ways of reading.
    GraphReader(std::span<const std::uint8_t> bytes, bool copyBytes, const ReadLimits& limits)
        : graph_(startGraph(bytes, copyBytes)), in_(copyBytes ? std::span<const std::uint8_t>(graph_.bytes) : bytes),
          limits_(limits), ids_(bytes.size()) {
        // Room for what a typical stream of this size holds, so that reading rarely reallocates.
        const std::size_t objects = bytes.size() / 64 + 4;
        graph_.objects.reserve(objects);
        layoutOfObject_.reserve(objects);
        pending_.reserve(objects);
        layouts_.reserve(8);
        scratch_.reserve(16);
        ids_.reserve(objects);
    }

    Result<Graph> run() {
        // Dereferences error_, so a step that returns false must have gone through fail first.
        if (!readStream() || !resolve()) return *error_;
        // Moving keeps the byte buffer and the arena's blocks where they are, so the views and
        // pointers inside the graph stay valid.
        return std::move(graph_);
    }

private:
    // Errors end the read, so their paths are kept out of the way of the reading loops.
    [[gnu::cold]] bool fail(std::size_t offset, std::string message) {
        if (!error_) error_ = Error{offset, std::move(message)};
        return false;
    }
    // A failed read consumes nothing, so the offset is where the absent bytes should have begun.
    [[gnu::cold]] bool truncated(const char* expected) {
        return fail(in_.offset(), std::string("the stream ends early; expected ") + expected);
    }
    template <typename T>
    bool need(T& out, const char* expected) {
        return in_.read(out) || truncated(expected);
    }

    bool readStream() {
        if (in_.remaining() == 0) return fail(0, "the stream is empty; expected the serialization header record");
        std::uint8_t code = 0;
        in_.read(code);
        if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            return fail(0,
                        "expected the serialization header record (record type 0), found byte " + std::to_string(code));
        }
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!need(rootId_, "the root object id") || !need(headerId, "the header id") ||
            !need(major, "the major version") || !need(minor, "the minor version")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            // Offset 9 is where the major version starts: one code byte, then two four-byte ids.
            return fail(9, "expected format version 1.0, found " + std::to_string(major) + "." + std::to_string(minor));
        }
        for (;;) {
            const std::size_t recordOffset = in_.offset();
            // Running out of bytes here is an error: without the end record, a stream cut between
            // two records would pass for a whole one.
            if (!in_.read(code)) return fail(recordOffset, "the stream ends without a message end record");
            const auto type = static_cast<RecordType>(code);
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                if (!readLibrary(recordOffset)) return false;
            } else if (isClassRecord(type) || isArrayRecord(type) || type == RecordType::BinaryObjectString) {
                std::uint32_t index = 0;
                // Top-level objects start at depth 0. Their index is not used here, because
                // references and the root find them by id.
                if (!readObject(type, recordOffset, 0, index)) return false;
            } else {
                // Nulls, references and loose primitives end up here too: they need a member or
                // element slot to fill, and the top level has none.
                return fail(recordOffset, "expected an object, library or message end record, found " + codeText(code));
            }
        }
        // The stream holds one object graph; whatever follows its end is not ours to read (the
        // platform's formatter ignores it too).
        return true;
    }

    static Graph startGraph(std::span<const std::uint8_t> bytes, bool copyBytes) {
        Graph graph;
        // The copy must exist before reading begins, as names and texts become views into it.
        if (copyBytes) graph.bytes.assign(bytes.begin(), bytes.end());
        // A save stream's values, names and types take about four times its size.
        graph.arena = Arena(std::min<std::size_t>(bytes.size() * 4 + 512, 64 * 1024));
        return graph;
    }

    bool hasLibrary(std::int32_t id) const {
        for (const auto& library : graph_.libraries) {
            if (library.first == id) return true;
        }
        return false;
    }

    bool readString(std::string_view& out, const char* what) {
        // Names and most texts: a one-byte length, then ASCII.
        const std::uint8_t* at = in_.current();
        const std::size_t left = in_.remaining();
        // The length byte is looked at only after left is known to be nonzero. Requiring it to be
        // less than left makes room for the byte itself: a length of 5 needs six bytes. When a
        // test fails nothing has been consumed, so readAnyString starts over from the length.
        if (left != 0 && at[0] < 0x80 && at[0] < left && isAscii(at + 1, at[0], left - 1)) {
            out = std::string_view(reinterpret_cast<const char*>(at + 1), at[0]);
            in_.skip(1 + std::size_t{at[0]});
            return true;
        }
        return readAnyString(out, what);
    }

    // The length comes seven bits per byte, lowest first, with the top bit set while more follow:
    // 0xAC 0x02 gives 44 + (2 << 7) = 300.
    bool readAnyString(std::string_view& out, const char* what) {
        const std::size_t start = in_.offset();
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t part = 0;
            if (!in_.read(part)) return truncated(what);
            // Four bytes carry 28 bits, so a fifth may add three more and the length stays within
            // 31 bits.
            if (i == 4 && part > 0x07)
                return fail(start, std::string("the length of ") + what + " exceeds 2^31 - 1 bytes");
            length |= static_cast<std::uint32_t>(part & 0x7F) << (7 * i);
            if ((part & 0x80) == 0) break;
            if (i == 4) return fail(start, std::string("the length prefix of ") + what + " runs past five bytes");
        }
        // Must come before the UTF-8 test, which would otherwise run past the end. Once it passes,
        // readView below cannot fail, so its result is not looked at.
        if (length > in_.remaining()) {
            return fail(start, std::string("expected ") + what + " of " + std::to_string(length) + " bytes, only " +
                                   std::to_string(in_.remaining()) + " bytes remain");
        }
        if (!isValidUtf8(in_.current(), length)) return fail(start, std::string(what) + " is not valid UTF-8");
        in_.readView(length, out);
        return true;
    }

    bool readLibrary(std::size_t recordOffset) {
        std::int32_t id = 0;
        std::string_view name;
        if (!need(id, "a library id") || !readString(name, "a library name")) return false;
        if (hasLibrary(id)) return fail(recordOffset, "library id " + std::to_string(id) + " is defined twice");
        graph_.libraries.emplace_back(id, name);
        return true;
    }

    // Claims the next index and a slot for the object. readClass and readArray call it before they
    // read values, so an enclosing object gets a lower index than the objects nested in it. A
    // repeated id is refused, since a reference could not tell the two objects apart.
    bool registerObject(std::int32_t id, std::size_t recordOffset, std::uint32_t& index) {
        index = static_cast<std::uint32_t>(graph_.objects.size());
        if (!ids_.insert(id, index)) return fail(recordOffset, "object id " + std::to_string(id) + " is defined twice");
        graph_.objects.emplace_back(StringObject{});  // filled in once the object is read
        // Grows in step with graph_.objects, so one index serves both.
        layoutOfObject_.push_back(nullptr);
        return true;
    }

    // Callers have already checked the code, so whatever is neither a string nor a class record is
    // read as an array. On success index is the new object's place in graph_.objects.
    bool readObject(RecordType type, std::size_t recordOffset, int depth, std::uint32_t& index) {
        if (type == RecordType::BinaryObjectString) {
            std::int32_t id = 0;
            StringObject text;
            if (!need(id, "a string's object id") || !readString(text.value, "a string value")) return false;
            if (!registerObject(id, recordOffset, index)) return false;
            graph_.objects[index] = text;
            return true;
        }
        if (isClassRecord(type)) return readClass(type, recordOffset, depth, index);
        return readArray(type, recordOffset, depth, index);
    }

    // Reads the extra data a type code calls for, which is nothing for String, Object, ObjectArray
    // and StringArray. The caller must have range-checked the code, since the last return false
    // sets no error.
    bool readMemberType(BinaryType binaryType, MemberType& out) {
        out.binaryType = binaryType;
        switch (binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                const std::size_t at = in_.offset();
                std::uint8_t code = 0;
                if (!need(code, "a primitive type code")) return false;
                if (!isValuePrimitive(code))
                    return fail(at, "expected a primitive type code, found " + std::to_string(code));
                out.primitive = static_cast<PrimitiveType>(code);
                return true;
            }
            case BinaryType::SystemClass: return readString(out.className, "a system class name");
            case BinaryType::Class:
                // The library id is just stored here; resolve checks it after the last record, so
                // the library may come later in the stream.
                return readString(out.className, "a class name") && need(out.libraryId, "a class's library id");
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: return true;
        }
        return false;
    }

    bool readBinaryTypeCode(BinaryType& out) {
        const std::size_t at = in_.offset();
        std::uint8_t code = 0;
        if (!need(code, "a member type code")) return false;
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return fail(at, "expected a member type code (0 to 7), found " + std::to_string(code));
        }
        out = static_cast<BinaryType>(code);
        return true;
    }

    // Reads in stream order: object id, class name, member count, member names, then the type
    // codes and the library id for the record types that carry them. The object id goes back to
    // readClass, which registers it.
    bool readClassLayout(RecordType type, std::int32_t& id, ClassLayout& layout) {
        std::int32_t memberCount = 0;
        if (!need(id, "a class's object id") || !readString(layout.name, "a class name") ||
            !need(memberCount, "a member count")) {
            return false;
        }
        // Every member name takes at least one byte, so a larger count cannot be genuine.
        if (memberCount < 0 || static_cast<std::size_t>(memberCount) > in_.remaining()) {
            // Minus 4 points back at the count, which has just been consumed.
            return fail(in_.offset() - 4, "member count " + std::to_string(memberCount) + " does not fit the " +
                                              std::to_string(in_.remaining()) + " bytes that remain");
        }
        const auto count = static_cast<std::size_t>(memberCount);
        // Left unset until readString fills it; a failure midway ends the whole read, so unset
        // names are never looked at.
        const std::span<std::string_view> names = graph_.arena.makeForOverwrite<std::string_view>(count);
        for (auto& name : names) {
            if (!readString(name, "a member name")) return false;
        }
        layout.memberNames = names;
        layout.withMemberTypes =
            type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
        if (layout.withMemberTypes) {
            // One code byte per member, then whatever more each code needs.
            if (count > in_.remaining()) return truncated("the member type codes");
            const std::size_t codesAt = in_.offset();
            const std::uint8_t* codes = in_.current();
            for (std::size_t i = 0; i < count; ++i) {
                // The codes are checked before the casts below, because readMemberType expects a
                // valid one.
                if (codes[i] > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                    return fail(codesAt + i, "expected a member type code (0 to 7), found " + std::to_string(codes[i]));
                }
            }
            in_.skip(count);
            // Value-initialised, unlike the names, because readMemberType sets just the fields its
            // code needs and the rest must keep their defaults.
            const std::span<MemberType> types = graph_.arena.make<MemberType>(count);
            // codes still points at the code bytes while in_ moves on through the extra data: a
            // Primitive member takes one byte of it, a String member none.
            for (std::size_t i = 0; i < count; ++i) {
                if (!readMemberType(static_cast<BinaryType>(codes[i]), types[i])) return false;
            }
            layout.memberTypes = types;
        }
        if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
            const std::size_t at = in_.offset();
            std::int32_t libraryId = 0;
            if (!need(libraryId, "a class's library id")) return false;
            // Unlike the libraries of member types, this one must already be defined. System
            // classes carry no such id, so their libraryId stays empty.
            if (!hasLibrary(libraryId)) {
                return fail(at, "class \"" + std::string(layout.name) + "\" names library id " +
                                    std::to_string(libraryId) + ", which no earlier library record defines");
            }
            layout.libraryId = libraryId;
        }
        return true;
    }

    // Reads a class record and its member values. A ClassWithId record borrows the layout of an
    // object registered earlier; the other class records bring a new one.
    bool readClass(RecordType type, std::size_t recordOffset, int depth, std::uint32_t& index) {
        std::int32_t id = 0;
        const ClassLayout* layout = nullptr;
        if (type == RecordType::ClassWithId) {
            std::int32_t metadataId = 0;
            if (!need(id, "an object id") || !need(metadataId, "the id of the class layout")) return false;
            const auto found = ids_.find(metadataId);
            // layoutOfObject_ holds null for strings and arrays, so an id that belongs to one of
            // those is refused like an unknown one.
            layout = found ? layoutOfObject_[*found] : nullptr;
            if (layout == nullptr) {
                return fail(recordOffset, "class with id refers to layout of object id " + std::to_string(metadataId) +
                                              ", which no earlier class record defines");
            }
        } else {
            // Made in the arena because many instances may point at one layout, and its address
            // survives the graph being moved.
            ClassLayout& fresh = graph_.arena.make<ClassLayout>(1)[0];
            if (!readClassLayout(type, id, fresh)) return false;
            layout = &fresh;
            layouts_.push_back({layout, recordOffset});
        }
        if (!registerObject(id, recordOffset, index)) return false;
        // Set before the members are read, so a nested ClassWithId record can reuse the layout of
        // the object that encloses it.
        layoutOfObject_[index] = layout;

        ClassObject instance;
        instance.layout = layout;  // stays valid: layouts live in the arena
        instance.offset = recordOffset;
        // For a ClassWithId record this count comes from an earlier record, so it has to be
        // compared with the bytes left here as well.
        const std::size_t count = layout->memberNames.size();
        // Every member value takes at least one byte.
        if (count > in_.remaining()) return truncated("the member values");
        const std::span<Value> members = graph_.arena.makeForOverwrite<Value>(count);
        for (std::size_t i = 0; i < count; ++i) {
            // A member declared primitive has its bare value in the stream, with no record code in
            // front.
            if (layout->withMemberTypes && layout->memberTypes[i].binaryType == BinaryType::Primitive) {
                if (!readPrimitive(layout->memberTypes[i].primitive, members[i])) return false;
                continue;
            }
            const SlotRule rule = layout->withMemberTypes ? slotRuleFor(layout->memberTypes[i]) : SlotRule{};
            Item item;
            if (!readValueRecord(rule, depth, &members[i], item)) return false;
            // A reference is still a default ObjectRef here. It must be constructed all the same,
            // because resolve assigns over it.
            place(members[i], item.value);
        }
        instance.members = members;
        // Looked up by index again, because reading nested objects can grow the vector and move
        // its elements.
        graph_.objects[index] = instance;
        return true;
    }

    bool readArray(RecordType type, std::size_t recordOffset, int depth, std::uint32_t& index) {
        ArrayObject array;
        array.offset = recordOffset;
        std::int32_t id = 0;
        if (!need(id, "an array's object id")) return false;
        if (type == RecordType::BinaryArray) {
            if (!readBinaryArrayShape(array)) return false;
        } else {
            const std::size_t at = in_.offset();
            if (!need(array.length, "an array length")) return false;
            // For object and string arrays the length is not compared with the bytes left: a short
            // null run can stand for many elements, and nothing is reserved by length alone.
            if (array.length < 0) return fail(at, "array length " + std::to_string(array.length) + " is negative");
            const std::span<std::int32_t> dimensions = graph_.arena.make<std::int32_t>(2);
            dimensions[0] = array.length;  // and a lower bound of 0
            array.lengths = dimensions.first(1);
            array.lowerBounds = dimensions.last(1);
            if (type == RecordType::ArraySinglePrimitive) {
                BinaryType primitive = BinaryType::Primitive;
                if (!readMemberType(primitive, array.elementType)) return false;
            } else {
                array.elementType.binaryType =
                    type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        if (!registerObject(id, recordOffset, index)) return false;
        if (!readElements(array, depth)) return false;
        graph_.objects[index] = array;
        return true;
    }

    bool readBinaryArrayShape(ArrayObject& array) {
        const std::size_t shapeAt = in_.offset();
        std::uint8_t shape = 0;
        std::int32_t rank = 0;
        if (!need(shape, "an array shape code")) return false;
        if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            return fail(shapeAt, "expected an array shape code (0 to 5), found " + std::to_string(shape));
        }
        array.shape = static_cast<BinaryArrayType>(shape);
        const std::size_t rankAt = in_.offset();
        if (!need(rank, "an array rank")) return false;
        const bool withBounds = array.shape == BinaryArrayType::SingleOffset ||
                                array.shape == BinaryArrayType::JaggedOffset ||
                                array.shape == BinaryArrayType::RectangularOffset;
        const std::size_t bytesPerDimension = withBounds ? 8 : 4;
        // Dividing the bytes left, instead of multiplying the rank, cannot overflow. With bounds
        // and 20 bytes left, the rank may be at most 20 / 8 = 2. Once this passes, the lengths and
        // bounds are known to be present, so the reads below go unchecked.
        if (rank < 1 || static_cast<std::size_t>(rank) > in_.remaining() / bytesPerDimension) {
            return fail(rankAt, "array rank " + std::to_string(rank) + " does not fit the bytes that remain");
        }
        const bool single = array.shape == BinaryArrayType::Single || array.shape == BinaryArrayType::SingleOffset;
        if (single && rank != 1) return fail(rankAt, "a single-dimension array has rank " + std::to_string(rank));
        std::int64_t total = 1;
        // Value-initialised, so the lower bounds stay 0 when the shape carries none.
        const std::span<std::int32_t> dimensions = graph_.arena.make<std::int32_t>(2 * static_cast<std::size_t>(rank));
        const std::span<std::int32_t> lengths = dimensions.first(static_cast<std::size_t>(rank));
        const std::span<std::int32_t> lowerBounds = dimensions.last(static_cast<std::size_t>(rank));
        for (auto& length : lengths) {
            const std::size_t at = in_.offset();
            in_.read(length);
            if (length < 0) return fail(at, "array length " + std::to_string(length) + " is negative");
            // Kept in 64 bits and tested after each dimension, so the product cannot overflow:
            // both factors are below 2^31. Lengths 3 and 4 give 12; 65536 twice gives 2^32 and is
            // refused at the second.
            total *= length;
            if (total > INT32_MAX) return fail(at, "the array holds more than 2^31 - 1 elements");
        }
        if (withBounds) {
            for (auto& bound : lowerBounds) in_.read(bound);
        }
        array.lengths = lengths;
        array.lowerBounds = lowerBounds;
        array.length = static_cast<std::int32_t>(total);
        BinaryType elementCode = BinaryType::Object;
        return readBinaryTypeCode(elementCode) && readMemberType(elementCode, array.elementType);
    }

    bool readElements(ArrayObject& array, int depth) {
        const auto length = static_cast<std::size_t>(array.length);
        if (array.elementType.binaryType == BinaryType::Primitive) {
            const std::size_t least = minimumEncodedSize(array.elementType.primitive);
            if (length > in_.remaining() / least) {
                return fail(in_.offset(), "array of " + std::to_string(length) + " " +
                                              std::string(primitiveTypeName(array.elementType.primitive)) +
                                              " values does not fit the " + std::to_string(in_.remaining()) +
                                              " bytes that remain");
            }
            const std::span<ArrayElement> elements = graph_.arena.makeForOverwrite<ArrayElement>(length);
            if (!readPrimitiveElements(array.elementType.primitive, elements)) return false;
            // Primitive elements are stored without gaps, so ArrayObject::element finds them by
            // position alone.
            array.elements = elements;
            return true;
        }
        // The elements that are not null gather on the scratch list (nested arrays stack theirs above)
        // and move to the arena once counted, so a long run of nulls reserves nothing.
        const std::size_t scratchStart = scratch_.size();
        const std::size_t pendingStart = pending_.size();
        const SlotRule rule = slotRuleFor(array.elementType);
        // Moves on by one for a value or by a whole run of nulls. Length 5 with a value, a run of
        // 3 nulls and a value stores two elements, at indexes 0 and 4.
        for (std::size_t i = 0; i < length;) {
            const std::size_t at = in_.offset();
            Item item;
            if (!readValueRecord(rule, depth, nullptr, item)) return false;
            if (item.nullRun > 0) {
                // A run may end exactly at the array's end but not beyond it.
                if (static_cast<std::size_t>(item.nullRun) > length - i) {
                    return fail(at, "a run of " + std::to_string(item.nullRun) + " nulls overruns the array's " +
                                        std::to_string(length - i) + " remaining elements");
                }
                i += static_cast<std::size_t>(item.nullRun);
                continue;
            }
            if (!std::holds_alternative<Null>(item.value)) {
                scratch_.push_back({static_cast<std::int32_t>(i), item.value});
            }
            ++i;
        }
        // Copied before the references are patched, because their slots must point at the
        // elements' final place. scratch_ can move its content as it grows, so nothing points into
        // it.
        const std::span<ArrayElement> elements =
            graph_.arena.copy(std::span<const ArrayElement>(scratch_).subspan(scratchStart));
        // Only references queued since this array began can be its own, and nested arrays have
        // already turned theirs into slots.
        for (std::size_t p = pendingStart; p < pending_.size(); ++p) {
            PendingReference& reference = pending_[p];
            if (reference.scratchIndex == PendingReference::notInScratch) continue;  // a nested object's, placed
            // With scratchStart 3, scratch index 5 becomes element 2.
            reference.slot = &elements[reference.scratchIndex - scratchStart].value;
            reference.scratchIndex = PendingReference::notInScratch;
        }
        scratch_.resize(scratchStart);
        array.elements = elements;
        return true;
    }

    // A run of inline primitives; the common fixed-size types are copied in one tight loop.
    bool readPrimitiveElements(PrimitiveType type, std::span<ArrayElement> elements) {
        switch (type) {
            case PrimitiveType::Int32: return copyElements<std::int32_t>(elements, "an Int32");
            case PrimitiveType::Single: return copyElements<float>(elements, "a Single");
            case PrimitiveType::Double: return copyElements<double>(elements, "a Double");
            case PrimitiveType::Int64: return copyElements<std::int64_t>(elements, "an Int64");
            case PrimitiveType::Byte: return copyElements<std::uint8_t>(elements, "a Byte");
            default: break;
        }
        for (std::size_t i = 0; i < elements.size(); ++i) {
            // The storage is raw, so the element is built with its index and a Null first;
            // readPrimitive then writes the value alone.
            std::construct_at(&elements[i], ArrayElement{static_cast<std::int32_t>(i), Null{}});
            if (!readPrimitive(type, elements[i].value)) return false;
        }
        return true;
    }

    template <typename T>
    bool copyElements(std::span<ArrayElement> elements, const char* expected) {
        // readElements has checked the length against the bytes left; this loop still never relies on it.
        if (in_.remaining() / sizeof(T) < elements.size()) return truncated(expected);
        const std::uint8_t* from = in_.current();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            T value;
            // Copied byte by byte, since values in the stream need not be aligned for T.
            std::memcpy(&value, from + i * sizeof(T), sizeof(T));
            std::construct_at(&elements[i], ArrayElement{static_cast<std::int32_t>(i), Value(value)});
        }
        in_.skip(elements.size() * sizeof(T));
        return true;
    }

    // Reads the record standing for one non-inline member value or array element.
    // slot is the member value being read; nullptr for an array element, which is collected on the
    // scratch list first.
    bool readValueRecord(const SlotRule& rule, int depth, Value* slot, Item& item) {
        const bool inArray = slot == nullptr;
        for (;;) {
            const std::size_t recordOffset = in_.offset();
            std::uint8_t code = 0;
            if (!in_.read(code)) return truncated(inArray ? "an array element record" : "a member value record");
            const auto type = static_cast<RecordType>(code);
            auto mismatch = [&](const std::string& found) {
                return fail(recordOffset, "expected " + describeRule(rule) + ", found " + found);
            };
            switch (type) {
                case RecordType::BinaryLibrary:
                    if (!readLibrary(recordOffset)) return false;
                    continue;  // a library record may precede the value it serves
                // Accepted without a look at the rule, so a slot of each kind can be null.
                case RecordType::ObjectNull: item.value = Null{}; return true;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) return fail(recordOffset, "a run of nulls outside an array");
                    if (type == RecordType::ObjectNullMultiple256) {
                        std::uint8_t count = 0;
                        if (!need(count, "a null count")) return false;
                        item.nullRun = count;
                    } else if (!need(item.nullRun, "a null count")) {
                        return false;
                    }
                    // readElements takes a count of 0 for an ordinary value, so an empty run must
                    // not reach it, and a negative one would not move it forward.
                    if (item.nullRun < 1)
                        return fail(recordOffset, "a run of " + std::to_string(item.nullRun) + " nulls");
                    return true;
                }
                case RecordType::MemberReference: {
                    std::int32_t id = 0;
                    if (!need(id, "a referenced object id")) return false;
                    // An array element's reference takes the scratch position the element is about to fill.
                    pending_.push_back(
                        {slot, inArray ? scratch_.size() : PendingReference::notInScratch, id, rule, recordOffset});
                    // Holds index 0 until resolve writes the real one. Since it is not Null,
                    // readElements stores it, and the pending reference has an element to point
                    // to.
                    item.value = ObjectRef{};
                    return true;
                }
                case RecordType::MemberPrimitiveTyped: {
                    // Accepted just where the slot has no declared kind, as for an object member
                    // or a class without member types.
                    if (rule.kind != SlotKind::Any) return mismatch("a primitive value");
                    const std::size_t at = in_.offset();
                    std::uint8_t primitive = 0;
                    if (!need(primitive, "a primitive type code")) return false;
                    if (!isValuePrimitive(primitive)) {
                        return fail(at, "expected a primitive type code, found " + std::to_string(primitive));
                    }
                    return readPrimitive(static_cast<PrimitiveType>(primitive), item.value);
                }
                default: break;
            }
            const bool isString = type == RecordType::BinaryObjectString;
            if (!isString && !isClassRecord(type) && !isArrayRecord(type)) {
                return fail(recordOffset, std::string("expected ") + (inArray ? "an array element" : "a member value") +
                                              " record, found " + codeText(code));
            }
            // This test and the next two refuse a wrong kind of object before its content is read.
            if (isString && rule.kind != SlotKind::Any && rule.kind != SlotKind::String) return mismatch("a string");
            if (!isString && rule.kind == SlotKind::String)
                return mismatch(isArrayRecord(type) ? "an array" : "a class instance");
            if (isClassRecord(type) && rule.kind != SlotKind::Any && rule.kind != SlotKind::ClassOrArray) {
                return mismatch("a class instance");
            }
            // Each level is a further round of recursive calls, so the limit bounds the call
            // stack; strings count as a level too. With a limit of 2, a top-level object at depth
            // 0 may hold one at 1, and that one another at 2, but no deeper.
            if (depth + 1 > limits_.maxNestingDepth) {
                return fail(recordOffset,
                            "objects nest deeper than " + std::to_string(limits_.maxNestingDepth) + " levels");
            }
            std::uint32_t index = 0;
            if (!readObject(type, recordOffset, depth + 1, index)) return false;
            // Needed for primitive arrays, whose element type is known only after reading: a slot
            // for Int32 arrays refuses an array of Single here.
            if (!objectFits(rule, graph_.objects[index])) return mismatch(describeObject(graph_.objects[index]));
            item.value = ObjectRef{index};
            return true;
        }
    }

    // The types a save record's members hold are read here; the others in readOtherPrimitive.
    [[gnu::always_inline]] bool readPrimitive(PrimitiveType type, Value& out) {
        switch (type) {
            case PrimitiveType::Int32: return readAs<std::int32_t>(out, "an Int32");
            case PrimitiveType::Single: return readAs<float>(out, "a Single");
            case PrimitiveType::Boolean: {
                const std::uint8_t* at = in_.current();
                // Looks before it consumes, so badBoolean can still report the byte and its
                // offset.
                if (in_.remaining() == 0 || *at > 1) return badBoolean();
                in_.skip(1);
                place(out, *at == 1);
                return true;
            }
            default: return readOtherPrimitive(type, out);
        }
    }

    [[gnu::cold]] bool badBoolean() {
        if (in_.remaining() == 0) return truncated("a Boolean");
        return fail(in_.offset(), "expected a Boolean (0 or 1), found " + std::to_string(*in_.current()));
    }

    // This and readPrimitive call each other, but no type goes round in circles: the three sent
    // back near the end have cases of their own there.
    bool readOtherPrimitive(PrimitiveType type, Value& out) {
        switch (type) {
            case PrimitiveType::Byte: return readAs<std::uint8_t>(out, "a Byte");
            case PrimitiveType::SByte: return readAs<std::int8_t>(out, "an SByte");
            case PrimitiveType::Int16: return readAs<std::int16_t>(out, "an Int16");
            case PrimitiveType::UInt16: return readAs<std::uint16_t>(out, "a UInt16");
            case PrimitiveType::UInt32: return readAs<std::uint32_t>(out, "a UInt32");
            case PrimitiveType::Int64: return readAs<std::int64_t>(out, "an Int64");
            case PrimitiveType::UInt64: return readAs<std::uint64_t>(out, "a UInt64");
            case PrimitiveType::Double: return readAs<double>(out, "a Double");
            case PrimitiveType::TimeSpan: {
                TimeSpan span;
                if (!need(span.ticks, "a TimeSpan")) return false;
                place(out, span);
                return true;
            }
            case PrimitiveType::DateTime: {
                DateTime date;
                if (!need(date.raw, "a DateTime")) return false;
                place(out, date);
                return true;
            }
            case PrimitiveType::Char: {
                const std::size_t at = in_.offset();
                Char character;
                // used is the character's length in bytes, which varies, or 0 when none can be
                // decoded; nothing is consumed in that case.
                const std::size_t used = decodeUtf8CodePoint(in_.current(), in_.remaining(), character.codePoint);
                if (used == 0) return fail(at, "expected a Char as one UTF-8 encoded character");
                in_.skip(used);
                place(out, character);
                return true;
            }
            case PrimitiveType::Decimal: {
                std::string_view text;
                if (!readString(text, "a Decimal")) return false;
                // The index is the list's size before the text is added, so this must come before
                // push_back.
                place(out, Decimal{static_cast<std::uint32_t>(graph_.decimalTexts.size())});
                graph_.decimalTexts.push_back(text);
                return true;
            }
            case PrimitiveType::Int32:
            case PrimitiveType::Single:
            case PrimitiveType::Boolean: return readPrimitive(type, out);
            case PrimitiveType::Null:
            case PrimitiveType::String: break;
        }
        return fail(in_.offset(), "primitive type " + std::string(primitiveTypeName(type)) + " carries no value");
    }

    // Value slots in the arena start as raw storage: they are constructed, not assigned.
    template <typename T>
    static void place(Value& slot, const T& value) {
        std::construct_at(&slot, value);
    }

    template <typename T>
    bool readAs(Value& out, const char* expected) {
        T value{};
        if (!need(value, expected)) return false;
        place(out, value);
        return true;
    }

    // Runs after readStream has taken the last record, when object indexes and slot addresses no
    // longer change. Only then can a missing id be called an error.
    bool resolve() {
        for (const PendingReference& reference : pending_) {
            const auto found = ids_.find(reference.id);
            if (!found) {
                return fail(reference.offset, "reference to object id " + std::to_string(reference.id) +
                                                  ", which the stream never defines");
            }
            const Object& target = graph_.objects[*found];
            // The same test inline objects get while reading, put off until the target is known.
            if (!objectFits(reference.rule, target)) {
                return fail(reference.offset, "reference to object id " + std::to_string(reference.id) + ": expected " +
                                                  describeRule(reference.rule) + ", found " + describeObject(target));
            }
            *reference.slot = ObjectRef{*found};
        }
        for (const auto& [layout, layoutOffset] : layouts_) {
            for (const MemberType& type : layout->memberTypes) {
                if (type.binaryType == BinaryType::Class && !hasLibrary(type.libraryId)) {
                    return fail(layoutOffset, "member type \"" + std::string(type.className) + "\" names library id " +
                                                  std::to_string(type.libraryId) + ", which the stream never defines");
                }
            }
        }
        const auto root = ids_.find(rootId_);
        // The error's offset 1 is where the root id sits, right after the header's code byte.
        if (!root) {
            return fail(
                1, "the header names root object id " + std::to_string(rootId_) + ", which the stream never defines");
        }
        graph_.root = ObjectRef{*root};
        return true;
    }

    Graph graph_;
    ByteCursor in_;  // over graph_.bytes, which keeps its place when graph_ is moved out
    ReadLimits limits_;
    std::int32_t rootId_ = 0;
    IdTable ids_;
    std::vector<const ClassLayout*> layoutOfObject_;                   // per object index; null unless a class instance
    std::vector<std::pair<const ClassLayout*, std::size_t>> layouts_;  // each with where its record starts
    // In reading order, which readElements relies on to find an array's own entries at the end.
    std::vector<PendingReference> pending_;
    std::vector<ArrayElement> scratch_;  // elements of the object arrays being read
    std::optional<Error> error_;
};

}  // namespace

namespace {
// Both public readers come through here, so a failed allocation becomes an Error without an offset
// instead of an exception in the caller.
Result<Graph> read(std::span<const std::uint8_t> bytes, bool copyBytes, const ReadLimits& limits) {
    try {
        return GraphReader(bytes, copyBytes, limits).run();
    } catch (const std::exception& failure) {  // out of memory is the only thing that can throw here
        return Error{Error::noOffset, std::string("reading the stream failed: ") + failure.what()};
    }
}
}  // namespace

// The Graph owns a copy of the stream, so the caller may free its bytes afterwards.
Result<Graph> readGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return read(bytes, true, limits);
}

// Names and texts point into the caller's bytes, which must outlive the Graph unchanged.
Result<Graph> readGraphInPlace(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return read(bytes, false, limits);
}

}  // namespace game::nrbf
