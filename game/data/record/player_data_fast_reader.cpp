/*
 * Reads a save stream in one forward pass without building a graph, and gives up with nullopt as
 * soon as the stream departs from the expected shape. readStream stores plain values straight into
 * the record and the entries, files each object under its id, and keeps references as bare ids,
 * because their targets may come later. When the message end is reached, finish checks those ids
 * and copies texts and lists into the record. Until then texts and array values are pointers into
 * the input, so the bytes must stay alive for the whole run.
 */
#include "game/data/record/player_data_fast_reader.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/nrbf/format.h"
#include "game/data/nrbf/utf8.h"
#include "game/data/record/player_data_codec.h"
#include "game/data/record/record_fields.h"

namespace game {

namespace {
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

constexpr std::uint8_t code(RecordType type) { return static_cast<std::uint8_t>(type); }
constexpr std::uint8_t code(BinaryType type) { return static_cast<std::uint8_t>(type); }
constexpr std::uint8_t code(PrimitiveType type) { return static_cast<std::uint8_t>(type); }

// What a record member holds, which fixes its declared type in the stream.
enum class MemberKind : std::uint8_t { Int32, Boolean, Single, Text, Int32List, SingleList, EntryList };

// The numbers are the positions of the alternatives in FieldMember. The std::get calls in
// recordBody, entryValues and finish use the same numbers, so a reordered variant needs all of
// them changed.
template <typename Record>
MemberKind kindOf(const FieldMember<Record>& member) {
    switch (member.index()) {
        case 0: return MemberKind::Int32;
        case 1: return MemberKind::Boolean;
        case 2: return MemberKind::Single;
        case 3: return MemberKind::Text;
        case 4: return MemberKind::Int32List;
        case 5: return MemberKind::SingleList;
        default: return MemberKind::EntryList;
    }
}

// The parts of a class layout that never change: the length-prefixed member names and the
// member type codes, each compared as one block.
struct ExpectedLayout {
    std::string className;  // with its one-byte length prefix
    std::string names;
    std::string typeCodes;
    // In field order, so kinds[i] describes fields[i].
    std::vector<MemberKind> kinds;
};

// A single prefix byte is the right encoding just for names under 128 bytes; a longer name would
// need a second length byte, and the block compare would then fail on good streams.
template <typename Record>
ExpectedLayout expectedLayout(std::string_view className, std::span<const Field<Record>> fields) {
    ExpectedLayout layout;
    layout.className = std::string(1, static_cast<char>(className.size())) + std::string(className);
    for (const auto& field : fields) {
        layout.names += static_cast<char>(field.name.size());
        layout.names += field.name;
        const MemberKind kind = kindOf(field.member);
        layout.kinds.push_back(kind);
        // Relies on the order of MemberKind: Int32, Boolean and Single come first and are the
        // primitives, while the kinds after Text are lists, declared as system classes.
        const BinaryType type = kind == MemberKind::Text     ? BinaryType::String
                                : kind <= MemberKind::Single ? BinaryType::Primitive
                                                             : BinaryType::SystemClass;
        layout.typeCodes += static_cast<char>(code(type));
    }
    return layout;
}

// Built on the first call and then shared, so later reads pay nothing for it.
const ExpectedLayout& recordLayout() {
    static const ExpectedLayout layout = expectedLayout(playerDataClassName, playerDataFields());
    return layout;
}
const ExpectedLayout& entryLayout() {
    static const ExpectedLayout layout = expectedLayout(playerEntryClassName, playerEntryFields());
    return layout;
}

// Each name carries its length in front, 6, 5 and 8, so one compare covers all three. The
// underscore ends each hex escape, as it is no hex digit.
constexpr std::string_view listMemberNames = "\x06_items\x05_size\x08_version";

// Ids index a small table on the stack; a stream with larger ids goes the general way.
constexpr std::int32_t idLimit = 1024;

// Record is listed so that the record's id counts as taken, and a reference to it from a text,
// list or array slot fails the kind check.
enum class ObjectKind : std::uint8_t {
    Text,
    Int32List,
    SingleList,
    EntryList,
    Int32Array,
    SingleArray,
    EntryArray,
    Entry,
    Record
};

// One flat type for all kinds; which fields mean something depends on kind, and the others keep
// their defaults. data and text point into the input and own nothing.
struct StreamObject {
    ObjectKind kind = ObjectKind::Text;
    std::int32_t reference = 0;          // a list's "_items"
    std::int32_t size = 0;               // a list's "_size"; an array's length
    std::uint32_t first = 0;             // an entry array's first element, an entry's index
    std::uint32_t count = 0;             // an entry array's non-null elements
    const std::uint8_t* data = nullptr;  // a primitive array's values
    std::string_view text;

    static StreamObject of(ObjectKind kind) {
        StreamObject object;
        object.kind = kind;
        return object;
    }
};

// A string member as read: null, a text of its own, or a reference resolved at the end.
struct TextSlot {
    // Zero can mean "no reference" because textMember refuses a stored reference of 0.
    std::int32_t reference = 0;  // 0: no reference
    std::optional<std::string_view> text;
};

// Nulls are not stored, so a long run of them costs no memory; index keeps the element's position
// in the array, which shows where the gaps were.
struct EntryElement {
    std::int32_t index;
    std::int32_t reference;
};

// Good for one run. The reading methods return false on bad or short input and may leave the
// cursor midway, which does no harm because the whole read is then dropped.
class FastRecordReader {
public:
    explicit FastRecordReader(std::span<const std::uint8_t> bytes)
        : at_(bytes.data()), end_(bytes.data() + bytes.size()) {
        // Every object record takes at least five bytes.
        objects_.reserve(std::min<std::size_t>(bytes.size() / 5, 32));
        // The table has no initialiser, and define and find take 0 to mean a free id, so it must
        // be cleared before the first record.
        idToObject_.fill(0);
    }

    std::optional<PlayerDataSerializeable> run() {
        if (!readStream() || !finish()) return std::nullopt;
        // Moves the record out, so a second run would not start from a fresh one.
        return std::move(record_);
    }

private:
    std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }

    bool byte(std::uint8_t& out) {
        if (at_ == end_) return false;
        out = *at_++;
        return true;
    }
    // Moves past the byte even when it differs, so it cannot be used to try one alternative and
    // then another; block can.
    bool expect(std::uint8_t wanted) { return at_ != end_ && *at_++ == wanted; }
    template <typename T>
    bool fixed(T& out) {
        if (left() < sizeof(T)) return false;
        // Values sit at any offset in the stream, so they are copied rather than read through a
        // cast pointer.
        std::memcpy(&out, at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    // Leaves the cursor in place on a mismatch; classWithLayout depends on this to try a second
    // class name at the same byte.
    bool block(std::string_view wanted) {
        if (left() < wanted.size() || std::memcmp(at_, wanted.data(), wanted.size()) != 0) return false;
        at_ += wanted.size();
        return true;
    }
    bool boolean(bool& out) {
        // Takes just 0 and 1; any other byte ends the fast read.
        if (at_ == end_ || *at_ > 1) return false;
        out = *at_++ == 1;
        return true;
    }

    // A length-prefixed UTF-8 text, under the same rules as the general reader.
    bool text(std::string_view& out) {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t part = 0;
            // The fifth byte supplies bits 28 to 30, so it may be at most 7. That keeps the length
            // within a positive Int32 and also rules out a continuation bit there, which ends the
            // loop before the shift could pass 28.
            if (!byte(part) || (i == 4 && part > 0x07)) return false;
            // Low bits come first: AC 02 gives 0x2C + (2 << 7) = 300.
            length |= static_cast<std::uint32_t>(part & 0x7F) << (7 * i);
            if ((part & 0x80) == 0) break;
        }
        // Checked before the bytes are looked at, so a huge length in a short stream fails here.
        if (length > left()) return false;
        // Passing left() lets isAscii load a whole word for a short text while staying inside the
        // stream. The full check runs just for texts with a high bit set.
        if (!nrbf::isAscii(at_, length, left()) && !nrbf::isValidUtf8(at_, length)) return false;
        out = std::string_view(reinterpret_cast<const char*>(at_), length);
        at_ += length;
        return true;
    }

    bool knownLibrary(std::int32_t id) const {
        for (std::int32_t library : libraries_) {
            if (library == id) return true;
        }
        return false;
    }
    // The library's own record must have come earlier, since the id is looked up at once.
    bool libraryReference() {
        std::int32_t id = 0;
        return fixed(id) && knownLibrary(id);
    }

    static StreamObject textObject(std::string_view value) {
        StreamObject object = StreamObject::of(ObjectKind::Text);
        object.text = value;
        return object;
    }

    // Registers an object under its id; a repeated or out-of-table id ends the fast read.
    bool define(std::int32_t id, const StreamObject& object) {
        // Also refuses a repeated id, which would make references to it ambiguous.
        if (id <= 0 || id >= idLimit || idToObject_[static_cast<std::size_t>(id)] != 0) return false;
        objects_.push_back(object);
        // The size after the push is the index plus one: the first object is stored as 1, which
        // leaves 0 free for "none". With ids below 1024 the value fits 16 bits.
        idToObject_[static_cast<std::size_t>(id)] = static_cast<std::uint16_t>(objects_.size());
        return true;
    }
    // Gives nullptr for an id that is out of range, unknown or of another kind. The pointer goes
    // stale when objects_ grows, so use it after the stream has been read, as finish and its
    // helpers do.
    const StreamObject* find(std::int32_t id, ObjectKind kind) const {
        if (id <= 0 || id >= idLimit) return nullptr;
        const std::uint16_t slot = idToObject_[static_cast<std::size_t>(id)];
        if (slot == 0 || objects_[slot - 1u].kind != kind) return nullptr;
        return &objects_[slot - 1u];
    }

    bool readStream() {
        std::int32_t headerId = 0, major = 0, minor = 0;
        // Only version 1.0 is taken. The header id is read to get past it and not used.
        if (!expect(code(RecordType::SerializedStreamHeader)) || !fixed(rootId_) || !fixed(headerId) || !fixed(major) ||
            !fixed(minor) || major != 1 || minor != 0) {
            return false;
        }
        for (;;) {
            std::uint8_t type = 0;
            if (!byte(type)) return false;
            switch (static_cast<RecordType>(type)) {
                // A stream that ends without the record is no success, even when all its records
                // were well formed.
                case RecordType::MessageEnd: return seenRecord_;  // what follows the graph is ignored
                case RecordType::BinaryLibrary: {
                    std::int32_t id = 0;
                    std::string_view name;
                    if (!fixed(id) || !text(name) || knownLibrary(id)) return false;
                    libraries_.push_back(id);
                    break;
                }
                case RecordType::BinaryObjectString: {
                    std::int32_t id = 0;
                    std::string_view value;
                    if (!fixed(id) || !text(value) || !define(id, textObject(value))) return false;
                    break;
                }
                case RecordType::ClassWithMembersAndTypes:
                    if (!classWithLayout()) return false;
                    break;
                case RecordType::ClassWithId:
                    if (!objectWithSharedLayout()) return false;
                    break;
                // The system classes accepted here are lists; any other fails on the member names.
                case RecordType::SystemClassWithMembersAndTypes:
                    if (!list()) return false;
                    break;
                case RecordType::ArraySinglePrimitive:
                    if (!primitiveArray()) return false;
                    break;
                case RecordType::BinaryArray:
                    if (!entryArray()) return false;
                    break;
                // Covers record types that are valid in the format but not part of the usual
                // shape.
                default: return false;
            }
        }
    }

    // The record or an entry, told apart by the class name.
    bool classWithLayout() {
        std::int32_t id = 0;
        if (!fixed(id)) return false;
        const ExpectedLayout& record = recordLayout();
        // A failed block has not moved the cursor, so the entry's name can be tried next. Once the
        // record has been seen, a second one falls through to that test and fails.
        if (!seenRecord_ && block(record.className)) return recordBody(id);
        const ExpectedLayout& entry = entryLayout();
        if (!block(entry.className) || !layoutBody(entry)) return false;
        return entryValues(id);
    }

    // Member count, names, type codes, each type's extra part, library id.
    bool layoutBody(const ExpectedLayout& layout) {
        std::int32_t count = 0;
        // The stream must have the same members in the same order as the field table. A missing,
        // extra or moved member ends the fast read here, before any value has been stored under
        // the wrong field.
        if (!fixed(count) || count != static_cast<std::int32_t>(layout.kinds.size()) || !block(layout.names) ||
            !block(layout.typeCodes)) {
            return false;
        }
        // The extra parts follow in member order: a primitive has one byte, a text has none, and a
        // list has its class name. This mirrors additionalTypeInfo in the writer.
        for (const MemberKind kind : layout.kinds) {
            std::string_view systemClass;
            switch (kind) {
                case MemberKind::Int32:
                    if (!expect(code(PrimitiveType::Int32))) return false;
                    break;
                case MemberKind::Boolean:
                    if (!expect(code(PrimitiveType::Boolean))) return false;
                    break;
                case MemberKind::Single:
                    if (!expect(code(PrimitiveType::Single))) return false;
                    break;
                case MemberKind::Text: break;
                default:
                    if (!text(systemClass)) return false;  // the name is not checked: a list is known by its members
            }
        }
        return libraryReference();
    }

    bool recordBody(std::int32_t id) {
        // The id is defined before the values are read, so a string inside the record that reuses
        // it is refused.
        if (id != rootId_ || !layoutBody(recordLayout()) || !define(id, StreamObject::of(ObjectKind::Record)))
            return false;
        seenRecord_ = true;
        const auto fields = playerDataFields();
        const auto& kinds = recordLayout().kinds;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto& member = fields[i].member;
            switch (kinds[i]) {
                case MemberKind::Int32:
                    // Writes straight into the record through the member pointer; the index given
                    // to std::get must agree with kindOf.
                    if (!fixed(record_.*std::get<0>(member))) return false;
                    break;
                case MemberKind::Boolean:
                    if (!boolean(record_.*std::get<1>(member))) return false;
                    break;
                case MemberKind::Single:
                    if (!fixed(record_.*std::get<2>(member))) return false;
                    break;
                case MemberKind::Text:
                    // There are three slots for the three optional texts of the record. The size
                    // test turns a fourth text field into a failed fast read instead of a write
                    // past the array.
                    if (recordTextCount_ == recordTexts_.size() || !textMember(recordTexts_[recordTextCount_++]))
                        return false;
                    break;
                default: {
                    std::uint8_t type = 0;
                    // Lists are taken as a reference or a null; one written in place ends the fast
                    // read. The four slots match the record's four lists.
                    if (listCount_ == listReferences_.size() || !byte(type)) return false;
                    std::int32_t& reference = listReferences_[listCount_++];
                    if (type == code(RecordType::ObjectNull)) break;  // reference stays 0: an absent list
                    // A reference of 0 is refused because the slot would then look like an absent
                    // list.
                    if (type != code(RecordType::MemberReference) || !fixed(reference) || reference == 0) return false;
                }
            }
        }
        return true;
    }

    // Handles the three forms a text can take: null leaves the slot empty, a reference is kept for
    // finish, and a string in place fills it.
    bool textMember(TextSlot& slot) {
        std::uint8_t type = 0;
        if (!byte(type)) return false;
        if (type == code(RecordType::ObjectNull)) return true;
        if (type == code(RecordType::MemberReference)) return fixed(slot.reference) && slot.reference != 0;
        std::int32_t id = 0;
        std::string_view value;
        if (type != code(RecordType::BinaryObjectString) || !fixed(id) || !text(value) ||
            !define(id, textObject(value))) {
            return false;
        }
        slot.text = value;
        return true;
    }

    // An entry or a list laid out like an earlier object of its kind.
    bool objectWithSharedLayout() {
        std::int32_t id = 0, layoutId = 0;
        // The layout's object must have been read already, so a forward layout id finds an empty
        // slot and fails.
        if (!fixed(id) || !fixed(layoutId) || layoutId <= 0 || layoutId >= idLimit) return false;
        const std::uint16_t slot = idToObject_[static_cast<std::size_t>(layoutId)];
        if (slot == 0) return false;
        const ObjectKind kind = objects_[slot - 1u].kind;
        // The layout itself need not be looked up: an accepted entry matched entryLayout() in
        // full, and a list's layout follows from its kind.
        if (kind == ObjectKind::Entry) return entryValues(id);
        if (kind == ObjectKind::Int32List || kind == ObjectKind::SingleList || kind == ObjectKind::EntryList) {
            return listValues(id, kind);
        }
        return false;
    }

    bool entryValues(std::int32_t id) {
        StreamObject object = StreamObject::of(ObjectKind::Entry);
        // entries_ and entryNames_ grow together, so this one index finds both the values and the
        // name.
        object.first = static_cast<std::uint32_t>(entries_.size());
        if (!define(id, object)) return false;
        SCPlayerDataContainer& entry = entries_.emplace_back();
        // The name is kept apart because it may refer to a string further on; entryList fills Name
        // in later. Both references hold through the loop, as reading a member adds to neither
        // vector.
        TextSlot& name = entryNames_.emplace_back();
        const auto fields = playerEntryFields();
        const auto& kinds = entryLayout().kinds;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto& member = fields[i].member;
            switch (kinds[i]) {
                case MemberKind::Int32:
                    if (!fixed(entry.*std::get<0>(member))) return false;
                    break;
                case MemberKind::Boolean:
                    if (!boolean(entry.*std::get<1>(member))) return false;
                    break;
                case MemberKind::Single:
                    if (!fixed(entry.*std::get<2>(member))) return false;
                    break;
                case MemberKind::Text:
                    if (!textMember(name)) return false;
                    break;
                default: return false;  // entries hold no lists
            }
        }
        return true;
    }

    // A list: "_items" (a primitive array or an entry array, by reference), "_size", "_version".
    bool list() {
        std::int32_t id = 0, count = 0;
        std::string_view className;
        std::uint8_t itemsType = 0;
        // The count and names are followed by three type codes: one for "_items", which decides
        // the kind of list, and two for "_size" and "_version". The explicit 2 is needed, because
        // a view made from the bare literal would stop at its first zero byte and be empty.
        if (!fixed(id) || !text(className) || !fixed(count) || count != 3 || !block(listMemberNames) ||
            !byte(itemsType) || !block(std::string_view("\x00\x00", 2))) {
            return false;
        }
        ObjectKind kind = ObjectKind::EntryList;
        if (itemsType == code(BinaryType::PrimitiveArray)) {
            std::uint8_t element = 0;
            if (!byte(element)) return false;
            if (element == code(PrimitiveType::Int32)) {
                kind = ObjectKind::Int32List;
            } else if (element == code(PrimitiveType::Single)) {
                kind = ObjectKind::SingleList;
            } else {
                return false;
            }
        } else if (itemsType == code(BinaryType::Class)) {
            // The array's class name is not compared; the elements themselves are checked to be
            // entries in referencesHold.
            std::string_view arrayClass;
            if (!text(arrayClass) || !libraryReference()) return false;
        } else {
            return false;
        }
        // These are the extra parts of "_size" and "_version". A system class has no library id,
        // so the values start right after them.
        return expect(code(PrimitiveType::Int32)) && expect(code(PrimitiveType::Int32)) && listValues(id, kind);
    }

    bool listValues(std::int32_t id, ObjectKind kind) {
        std::int32_t version = 0;
        // The size is stored unchecked, since the array it must fit may not have been read yet;
        // listAt compares the two. The version is read and dropped.
        StreamObject object = StreamObject::of(kind);
        return expect(code(RecordType::MemberReference)) && fixed(object.reference) && fixed(object.size) &&
               fixed(version) && define(id, object);
    }

    bool primitiveArray() {
        std::int32_t id = 0, length = 0;
        std::uint8_t element = 0;
        if (!fixed(id) || !fixed(length) || length < 0 || !byte(element)) return false;
        ObjectKind kind = ObjectKind::Int32Array;
        if (element == code(PrimitiveType::Single)) {
            kind = ObjectKind::SingleArray;
        } else if (element != code(PrimitiveType::Int32)) {
            return false;
        }
        // Dividing what is left avoids a product that could overflow: with 19 bytes left, a length
        // of 5 fails because 19 / 4 is 4.
        if (static_cast<std::size_t>(length) > left() / 4) return false;
        // The values stay in the input and are copied when a record member turns out to use them.
        const std::uint8_t* data = at_;
        at_ += static_cast<std::size_t>(length) * 4;
        StreamObject object = StreamObject::of(kind);
        object.size = length;
        object.data = data;
        return define(id, object);
    }

    // A one-dimensional array of entries: references, nulls and runs of nulls.
    bool entryArray() {
        std::int32_t id = 0, rank = 0, length = 0;
        std::string_view elementClass;
        if (!fixed(id) || !expect(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single)) || !fixed(rank) ||
            rank != 1 || !fixed(length) || length < 0 || !expect(code(BinaryType::Class)) || !text(elementClass) ||
            !libraryReference()) {
            return false;
        }
        StreamObject object = StreamObject::of(ObjectKind::EntryArray);
        object.size = length;
        // All entry arrays share elements_, and each owns the stretch of count elements from
        // first. Nothing else adds to it while this loop runs.
        object.first = static_cast<std::uint32_t>(elements_.size());
        for (std::int32_t i = 0; i < length;) {
            std::uint8_t type = 0;
            if (!byte(type)) return false;
            // Holds the number of positions this step fills, so it stays 1 for a reference as well
            // as for a single null.
            std::int32_t nulls = 1;
            switch (static_cast<RecordType>(type)) {
                case RecordType::MemberReference: {
                    std::int32_t reference = 0;
                    if (!fixed(reference)) return false;
                    // The target is not looked up here, because entries usually follow the array.
                    elements_.push_back({i, reference});
                    break;
                }
                case RecordType::ObjectNull: break;
                case RecordType::ObjectNullMultiple256: {
                    std::uint8_t run = 0;
                    if (!byte(run)) return false;
                    nulls = run;
                    break;
                }
                case RecordType::ObjectNullMultiple:
                    if (!fixed(nulls)) return false;
                    break;
                default: return false;
            }
            // A run below 1 would stall the loop or move it backwards, and one past the end would
            // overrun the array. With length 10 and i at 4, a run of 6 fits and 7 fails.
            // Subtracting avoids an overflow that i + nulls could have.
            if (nulls < 1 || nulls > length - i) return false;
            i += nulls;
        }
        object.count = static_cast<std::uint32_t>(elements_.size()) - object.first;
        return define(id, object);
    }

    // Copies the text, so the result no longer points into the input.
    bool resolve(const TextSlot& slot, std::optional<std::string>& out) const {
        if (slot.reference != 0) {
            const StreamObject* target = find(slot.reference, ObjectKind::Text);
            if (target == nullptr) return false;
            out.emplace(target->text);
        } else if (slot.text) {
            out.emplace(*slot.text);
        } else {
            // A null must clear the member, because the record starts with defaults such as
            // "Player" that the stream's null has to replace.
            out.reset();
        }
        return true;
    }

    // Every reference in the stream must land on an object of the kind its slot holds.
    bool referencesHold() const {
        // Goes through all objects, including those the record never reaches, so a dangling
        // reference anywhere sends the stream to the general reader. entryList depends on this
        // having passed.
        for (const StreamObject& object : objects_) {
            switch (object.kind) {
                case ObjectKind::Int32List:
                    if (!find(object.reference, ObjectKind::Int32Array)) return false;
                    break;
                case ObjectKind::SingleList:
                    if (!find(object.reference, ObjectKind::SingleArray)) return false;
                    break;
                case ObjectKind::EntryList:
                    if (!find(object.reference, ObjectKind::EntryArray)) return false;
                    break;
                case ObjectKind::EntryArray:
                    for (std::uint32_t e = 0; e < object.count; ++e) {
                        if (!find(elements_[object.first + e].reference, ObjectKind::Entry)) return false;
                    }
                    break;
                default: break;
            }
        }
        return true;
    }

    // The list a record member refers to, or nullptr; false when it is not a usable list.
    bool listAt(std::int32_t reference, ObjectKind kind, ObjectKind arrayKind, const StreamObject*& list,
                const StreamObject*& items) const {
        list = nullptr;
        // Zero means an absent list and counts as success; items is then left unset, so callers
        // must test list first.
        if (reference == 0) return true;
        list = find(reference, kind);
        if (list == nullptr) return false;
        items = find(list->reference, arrayKind);
        // The array may be longer than the list, as with 3 items in an array of 4, but never
        // shorter, or the copy would run past its data.
        return items != nullptr && list->size >= 0 && list->size <= items->size;
    }

    template <typename T>
    bool primitiveList(std::int32_t reference, ObjectKind kind, std::optional<std::vector<T>>& out) const {
        const StreamObject* list = nullptr;
        const StreamObject* items = nullptr;
        const ObjectKind arrayKind = kind == ObjectKind::Int32List ? ObjectKind::Int32Array : ObjectKind::SingleArray;
        if (!listAt(reference, kind, arrayKind, list, items)) return false;
        if (list == nullptr) {
            out.reset();
            return true;
        }
        // T has to be a four-byte type that fits the kind, since primitiveArray measured the data
        // as four bytes an element.
        out.emplace(static_cast<std::size_t>(list->size));
        // memcpy copes with data at any alignment. An empty list skips it, as its vector may have
        // a null pointer.
        if (list->size > 0) std::memcpy(out->data(), items->data, out->size() * sizeof(T));
        return true;
    }

    bool entryList(std::int32_t reference, std::optional<std::vector<SCPlayerDataContainer>>& out) const {
        const StreamObject* list = nullptr;
        const StreamObject* items = nullptr;
        if (!listAt(reference, ObjectKind::EntryList, ObjectKind::EntryArray, list, items)) return false;
        if (list == nullptr) {
            out.reset();
            return true;
        }
        // The first _size elements must all be entries; later ones are spare capacity.
        const auto size = static_cast<std::uint32_t>(list->size);
        // count leaves out nulls, so this also keeps the element index below within the array's
        // own stretch.
        if (items->count < size) return false;
        std::vector<SCPlayerDataContainer> entries;
        entries.reserve(size);
        for (std::uint32_t e = 0; e < size; ++e) {
            const EntryElement& element = elements_[items->first + e];
            // Elements are stored by rising position, so element e must sit at position e.
            // Positions 0 and 2 in a list of size 2 fail at e = 1, because position 1 is null.
            if (element.index != static_cast<std::int32_t>(e)) return false;  // a null inside the list
            // The lookup cannot fail here: referencesHold has already found an entry behind each
            // element.
            const std::uint32_t index = find(element.reference, ObjectKind::Entry)->first;
            // Copied, not moved, because several elements may refer to the same entry.
            entries.push_back(entries_[index]);
            if (!resolve(entryNames_[index], entries.back().Name)) return false;
        }
        out = std::move(entries);
        return true;
    }

    bool finish() {
        // The references are checked first, since entryList follows them without testing.
        if (!seenRecord_ || !referencesHold()) return false;
        // Covers the entries no list reaches as well; the names of the others are looked up again
        // when they are copied.
        for (const TextSlot& name : entryNames_) {
            if (name.reference != 0 && !find(name.reference, ObjectKind::Text)) return false;
        }
        // These count slots in field order, just as recordBody filled them, so both loops must
        // walk the same field table in the same order.
        std::size_t text = 0, list = 0;
        for (const auto& field : playerDataFields()) {
            const auto& member = field.member;
            bool ok = true;
            switch (kindOf(member)) {
                case MemberKind::Text: ok = resolve(recordTexts_[text++], record_.*std::get<3>(member)); break;
                case MemberKind::Int32List:
                    ok = primitiveList(listReferences_[list++], ObjectKind::Int32List, record_.*std::get<4>(member));
                    break;
                case MemberKind::SingleList:
                    ok = primitiveList(listReferences_[list++], ObjectKind::SingleList, record_.*std::get<5>(member));
                    break;
                case MemberKind::EntryList:
                    ok = entryList(listReferences_[list++], record_.*std::get<6>(member));
                    break;
                // Plain values were stored while the stream was read.
                default: break;
            }
            if (!ok) return false;
        }
        return true;
    }

    // The unread part of the stream runs from at_ up to end_.
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    std::int32_t rootId_ = 0;
    bool seenRecord_ = false;
    PlayerDataSerializeable record_;
    std::array<TextSlot, 3> recordTexts_{};
    std::size_t recordTextCount_ = 0;
    std::array<std::int32_t, 4> listReferences_{};  // 0 for an absent list
    std::size_t listCount_ = 0;
    std::vector<std::int32_t> libraries_;
    std::array<std::uint16_t, idLimit> idToObject_;  // object index + 1; 0 for none
    std::vector<StreamObject> objects_;
    // In stream order, which can differ from the order in the player list.
    std::vector<SCPlayerDataContainer> entries_;
    std::vector<TextSlot> entryNames_;
    std::vector<EntryElement> elements_;
};
}  // namespace

// An empty result says that this path does not apply, not that the stream is bad; the caller is
// expected to try the general reader next. The returned record owns its texts and lists, so the
// bytes may go once this returns.
std::optional<PlayerDataSerializeable> readPlayerDataFast(std::span<const std::uint8_t> bytes) {
    try {
        return FastRecordReader(bytes).run();
    } catch (const std::exception&) {  // out of memory: the general reader reports it
        return std::nullopt;
    }
}

}  // namespace game
