/*
 * Turns a save record into a byte stream in which objects carry numeric ids and refer to one
 * another by them. The constructor encodes the class layouts once from the field tables. Each
 * write then emits the header, the library and the root's members, followed by list objects,
 * backing arrays and entries. Values carry no names of their own, so they line up with the layouts
 * only because memberSpecs and writeMembers walk the same field tables in the same order. A
 * StreamBuilder local to each write holds the ids and the texts already written.
 */
#include <array>
#include <string_view>
#include <unordered_map>

#include "game/data/nrbf/writer.h"
#include "game/data/record/player_data_codec.h"
#include "game/data/record/record_fields.h"

namespace game {

namespace {
using nrbf::BinaryType;
using nrbf::MemberSpec;
using nrbf::MemberTypeSpec;
using nrbf::PrimitiveType;

constexpr std::int32_t rootId = 1;
constexpr std::int32_t libraryId = 2;  // ids of objects written later start after these

constexpr MemberTypeSpec int32Type = nrbf::primitiveMember(PrimitiveType::Int32);
constexpr MemberTypeSpec booleanType = nrbf::primitiveMember(PrimitiveType::Boolean);
constexpr MemberTypeSpec singleType = nrbf::primitiveMember(PrimitiveType::Single);
constexpr MemberTypeSpec stringType = nrbf::stringMember();

// The type names each field's type is written under.
struct TypeNames {
    std::string_view int32List;
    std::string_view singleList;
    std::string_view entryList;
};

// Maps the kind of pointer a field holds to its declared stream type. Whatever matches no test is
// declared a string, so a new alternative in FieldMember needs its own test here and matching
// handling in writeMembers.
template <typename Record>
MemberTypeSpec memberTypeOf(const FieldMember<Record>& member, const TypeNames& names) {
    using Entries = std::optional<std::vector<SCPlayerDataContainer>> Record::*;
    using Int32s = std::optional<std::vector<std::int32_t>> Record::*;
    using Singles = std::optional<std::vector<float>> Record::*;
    if (std::holds_alternative<std::int32_t Record::*>(member)) return int32Type;
    if (std::holds_alternative<bool Record::*>(member)) return booleanType;
    if (std::holds_alternative<float Record::*>(member)) return singleType;
    if (std::holds_alternative<Int32s>(member)) return nrbf::systemClassMember(names.int32List);
    if (std::holds_alternative<Singles>(member)) return nrbf::systemClassMember(names.singleList);
    if (std::holds_alternative<Entries>(member)) return nrbf::systemClassMember(names.entryList);
    return stringType;
}

// Count has to equal fields.size(): a larger one would read past the span, and a smaller one would
// declare fewer members than writeMembers later emits.
template <typename Record, std::size_t Count>
std::array<MemberSpec, Count> memberSpecs(std::span<const Field<Record>> fields, const TypeNames& names) {
    std::array<MemberSpec, Count> specs;
    for (std::size_t i = 0; i < Count; ++i) specs[i] = {fields[i].name, memberTypeOf(fields[i].member, names)};
    return specs;
}

// One stream being written: hands out object ids and writes each distinct text once, referring
// to it afterwards.
class StreamBuilder {
public:
    nrbf::StreamWriter out;

    // Ids come out in call order, starting at 3 because 1 and 2 are the root and the library.
    // Moving a call therefore renumbers every object after it.
    std::int32_t newId() { return nextId_++; }

    // A null text takes no id. A new one is written in place with its id, and a repeat becomes a
    // reference: "a", null, "a" at the start of a record gives string 3, a null, then a reference
    // to 3.
    void text(const std::optional<std::string>& value) {
        if (!value) {
            out.null();
            return;
        }
        if (const std::int32_t known = idOfWritten(*value)) {
            out.reference(known);
            return;
        }
        const std::int32_t id = newId();
        remember(*value, id);
        out.string(id, *value);
    }

private:
    // A record holds a dozen texts or so: a short list is searched first, a hash map takes over
    // for records with long entry lists.
    static constexpr std::size_t kShortListLimit = 32;
    // Gives 0 for a text not yet written. That cannot clash with a real id, since newId starts
    // above libraryId, and it lets text() use the result directly as a condition.
    std::int32_t idOfWritten(std::string_view text) const {
        if (!byText_.empty()) {
            const auto found = byText_.find(text);
            return found == byText_.end() ? 0 : found->second;
        }
        for (const auto& [known, id] : written_) {
            if (known == text) return id;
        }
        return 0;
    }
    // Call this only for a text idOfWritten did not find. The first 32 texts go to the list; the
    // 33rd copies those 32 into the map and joins them there. From then on a non-empty map is the
    // sign that the list is no longer searched or extended.
    void remember(std::string_view text, std::int32_t id) {
        if (!byText_.empty() || written_.size() == kShortListLimit) {
            if (byText_.empty()) byText_.insert(written_.begin(), written_.end());
            byText_.emplace(text, id);
            return;
        }
        written_.emplace_back(text, id);
    }

    std::int32_t nextId_ = libraryId + 1;
    // Views into the record being written, which outlives this builder.
    std::vector<std::pair<std::string_view, std::int32_t>> written_;
    std::unordered_map<std::string_view, std::int32_t> byText_;
};

// Lists are written after the object that holds them, in the order they were referred to.
struct PendingList {
    enum class Kind { Int32s, Singles, Entries } kind;
    // Points to a vector inside the record, with its element type erased; kind tells which type to
    // cast back to. The record must stay alive and unchanged until the arrays and entries are
    // written.
    const void* list;
    std::int32_t id;
};

// Writes one object's values in field order, straight after its class record. Primitives and new
// texts go inline, while a list that is present leaves only a reference here and is queued in
// lists for the caller to write.
template <typename Record>
void writeMembers(const Record& record, std::span<const Field<Record>> fields, StreamBuilder& stream,
                  std::vector<PendingList>& lists) {
    for (const auto& field : fields) {
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    stream.out.int32(value);
                } else if constexpr (std::is_same_v<T, bool>) {
                    stream.out.boolean(value);
                } else if constexpr (std::is_same_v<T, float>) {
                    stream.out.single(value);
                } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                    stream.text(value);
                } else if (!value) {
                    // A missing list is written as null and is not queued. An empty list is queued
                    // like any other and gets a list object of size 0 and an array of length 0, so
                    // the two stay distinct when read back.
                    stream.out.null();
                } else {
                    using Element = typename T::value_type::value_type;
                    const auto kind = std::is_same_v<Element, std::int32_t> ? PendingList::Kind::Int32s
                                      : std::is_same_v<Element, float>      ? PendingList::Kind::Singles
                                                                            : PendingList::Kind::Entries;
                    // The id is reserved before the object exists, so the reference points
                    // forward; the caller must later write a list object under exactly this id.
                    const std::int32_t id = stream.newId();
                    stream.out.reference(id);
                    lists.push_back({kind, &*value, id});
                }
            },
            field.member);
    }
}

// T must be the element type that list.kind stands for, as nothing checks the cast.
template <typename T>
std::int32_t sizeOf(const PendingList& list) {
    return static_cast<std::int32_t>(static_cast<const std::vector<T>*>(list.list)->size());
}
}  // namespace

// Does the work that depends only on the options, so that one writer can serve many records
// without encoding the layouts again.
PlayerDataWriter::PlayerDataWriter(SaveFormatOptions options) : options_(std::move(options)) {
    const std::string list = options_.listTypeName + "[[";
    int32ListType_ = list + "System.Int32, " + options_.systemLibraryName + "]]";
    singleListType_ = list + "System.Single, " + options_.systemLibraryName + "]]";
    entryListType_ = list + playerEntryClassName + ", " + options_.libraryName + "]]";
    entryArrayType_ = std::string(playerEntryClassName) + "[]";

    // These are views into the member strings, so the strings have to be built first and left
    // unchanged while the layouts are encoded.
    const TypeNames names{int32ListType_, singleListType_, entryListType_};
    const auto recordMembers = memberSpecs<PlayerDataSerializeable, 39>(playerDataFields(), names);
    const auto entryMembers = memberSpecs<SCPlayerDataContainer, 15>(playerEntryFields(), names);
    const auto listMembers = [](const MemberTypeSpec& items) {
        return std::array<MemberSpec, 3>{{{"_items", items}, {"_size", int32Type}, {"_version", int32Type}}};
    };
    const auto int32ListMembers = listMembers(nrbf::primitiveArrayMember(PrimitiveType::Int32));
    const auto singleListMembers = listMembers(nrbf::primitiveArrayMember(PrimitiveType::Single));
    // The list class itself is declared as a system class, but its array holds entries, whose type
    // belongs to the game library, hence the library id here.
    const auto entryListMembers = listMembers(nrbf::classMember(entryArrayType_, libraryId));
    // Encodes a class record in a scratch stream and keeps only its tail. The 0 passed as id below
    // is a placeholder; write() supplies the real id along with the stored layout.
    const auto tail = [](auto writeRecord) {
        nrbf::StreamWriter out;
        writeRecord(out);
        return nrbf::StreamWriter::classRecordTail(out.bytes());
    };
    recordLayout_ =
        tail([&](auto& out) { out.classWithMembersAndTypes(rootId, playerDataClassName, recordMembers, libraryId); });
    entryLayout_ =
        tail([&](auto& out) { out.classWithMembersAndTypes(0, playerEntryClassName, entryMembers, libraryId); });
    int32ListLayout_ =
        tail([&](auto& out) { out.systemClassWithMembersAndTypes(0, int32ListType_, int32ListMembers); });
    singleListLayout_ =
        tail([&](auto& out) { out.systemClassWithMembersAndTypes(0, singleListType_, singleListMembers); });
    entryListLayout_ =
        tail([&](auto& out) { out.systemClassWithMembersAndTypes(0, entryListType_, entryListMembers); });
}

// Keeps all state in locals, so calls do not affect one another. Ids follow the order of
// references: with no texts, an Int32 list and a list of two entries, the lists are 3 and 4, their
// arrays 5 and 6, and the entries 7 and 8.
std::vector<std::uint8_t> PlayerDataWriter::write(const PlayerDataSerializeable& record) const {
    using nrbf::RecordType;
    StreamBuilder stream;
    stream.out.reserve(4096);
    stream.out.header(rootId);
    stream.out.library(libraryId, options_.libraryName);
    stream.out.classWithEncodedLayout(RecordType::ClassWithMembersAndTypes, rootId, recordLayout_);
    std::vector<PendingList> lists;
    writeMembers(record, playerDataFields(), stream, lists);

    // Each list object, then each backing array, then the entries: the order the objects were referred to.
    std::vector<std::int32_t> arrayIds;
    // All list objects come before the first array, and arrayIds gains one id per list, so
    // arrayIds[i] belongs to lists[i] in the loop further down.
    for (const PendingList& list : lists) {
        std::int32_t size = 0;
        switch (list.kind) {
            case PendingList::Kind::Int32s:
                size = sizeOf<std::int32_t>(list);
                stream.out.classWithEncodedLayout(RecordType::SystemClassWithMembersAndTypes, list.id,
                                                  int32ListLayout_);
                break;
            case PendingList::Kind::Singles:
                size = sizeOf<float>(list);
                stream.out.classWithEncodedLayout(RecordType::SystemClassWithMembersAndTypes, list.id,
                                                  singleListLayout_);
                break;
            case PendingList::Kind::Entries:
                size = sizeOf<SCPlayerDataContainer>(list);
                stream.out.classWithEncodedLayout(RecordType::SystemClassWithMembersAndTypes, list.id,
                                                  entryListLayout_);
                break;
        }
        arrayIds.push_back(stream.newId());
        stream.out.reference(arrayIds.back());
        stream.out.int32(size);  // _size
        stream.out.int32(size);  // _version: readers ignore it; one change per element appended
    }

    const std::vector<SCPlayerDataContainer>* entries = nullptr;
    std::vector<std::int32_t> entryIds;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const PendingList& list = lists[i];
        switch (list.kind) {
            case PendingList::Kind::Int32s: {
                const auto& values = *static_cast<const std::vector<std::int32_t>*>(list.list);
                stream.out.arraySinglePrimitive(arrayIds[i], static_cast<std::int32_t>(values.size()),
                                                PrimitiveType::Int32);
                for (std::int32_t value : values) stream.out.int32(value);
                break;
            }
            case PendingList::Kind::Singles: {
                const auto& values = *static_cast<const std::vector<float>*>(list.list);
                stream.out.arraySinglePrimitive(arrayIds[i], static_cast<std::int32_t>(values.size()),
                                                PrimitiveType::Single);
                for (float value : values) stream.out.single(value);
                break;
            }
            case PendingList::Kind::Entries: {
                entries = static_cast<const std::vector<SCPlayerDataContainer>*>(list.list);
                stream.out.binaryArraySingle(arrayIds[i], static_cast<std::int32_t>(entries->size()),
                                             nrbf::classMember(playerEntryClassName, libraryId));
                // Ids for all entries are handed out before any entry is written, so they are
                // consecutive; texts first met inside the entries are numbered after them.
                for (std::size_t e = 0; e < entries->size(); ++e) {
                    entryIds.push_back(stream.newId());
                    stream.out.reference(entryIds.back());
                }
                break;
            }
        }
    }

    if (entries != nullptr) {
        std::vector<PendingList> none;  // entries hold no lists
        for (std::size_t e = 0; e < entries->size(); ++e) {
            // Only the first entry carries the layout. Later ones name the first entry's id and
            // reuse its layout, so the first must be written before them.
            if (e == 0) {
                stream.out.classWithEncodedLayout(RecordType::ClassWithMembersAndTypes, entryIds[e], entryLayout_);
            } else {
                stream.out.classWithId(entryIds[e], entryIds.front());
            }
            // Uses the same builder as the root, so a text already written there or in an earlier
            // entry becomes a reference.
            writeMembers((*entries)[e], playerEntryFields(), stream, none);
        }
    }
    stream.out.messageEnd();
    return stream.out.take();
}

// Builds a writer, and with it all the layouts, on each call; keep a PlayerDataWriter when saving
// repeatedly with the same options.
std::vector<std::uint8_t> writePlayerData(const PlayerDataSerializeable& record, const SaveFormatOptions& options) {
    return PlayerDataWriter(options).write(record);
}

}  // namespace game
