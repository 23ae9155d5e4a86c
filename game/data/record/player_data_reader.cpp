#include <algorithm>
#include <unordered_map>

#include "game/data/nrbf/reader.h"
#include "game/data/record/player_data_codec.h"
#include "game/data/record/player_data_fast_reader.h"
#include "game/data/record/record_fields.h"

namespace game {

namespace {
using nrbf::Error;
using nrbf::Graph;
using nrbf::Value;

const char* kindOf(const Graph& graph, const Value& value) {
    if (std::holds_alternative<nrbf::Null>(value)) return "null";
    if (std::holds_alternative<std::int32_t>(value)) return "an Int32";
    if (std::holds_alternative<bool>(value)) return "a Boolean";
    if (std::holds_alternative<float>(value)) return "a Single";
    if (graph.stringAt(value)) return "a string";
    if (graph.classAt(value)) return "a class instance";
    if (graph.arrayAt(value)) return "an array";
    return "a primitive of another type";
}

template <typename Record>
const std::unordered_map<std::string_view, std::size_t>& fieldIndexByName(std::span<const Field<Record>> fields) {
    static const auto table = [&] {
        std::unordered_map<std::string_view, std::size_t> byName;
        for (std::size_t i = 0; i < fields.size(); ++i) byName.emplace(fields[i].name, i);
        return byName;
    }();
    return table;
}

// Copies one object graph's members into the record's fields, checking each value's kind.
class RecordMapper {
public:
    explicit RecordMapper(const Graph& graph) : graph_(graph) {
        knownLayouts_.reserve(4);
        fieldSlots_.reserve(64);
    }

    template <typename Record>
    bool fill(const nrbf::ClassObject& source, std::span<const Field<Record>> fields, Record& target) {
        // By position: filling a nested entry may add another layout's slots and move the table.
        const std::size_t first = fieldsFor(*source.layout, fields);
        for (std::size_t m = 0; m < source.members.size(); ++m) {
            const int slot = fieldSlots_[first + m];
            if (slot < 0) continue;  // a member this record does not have
            const Field<Record>& field = fields[static_cast<std::size_t>(slot)];
            const Value& value = source.members[m];
            const bool ok = std::visit([&](auto member) { return convert(value, target.*member); }, field.member);
            if (!ok) {
                return fail(source.offset, "member \"" + std::string(field.name) + "\" of \"" +
                                               std::string(source.layout->name) + "\": expected " + expected_ +
                                               ", found " + kindOf(graph_, value));
            }
        }
        return true;
    }

    Error error() const { return error_; }

private:
    // Which field each member of a layout fills (-1 for none), as the position of the layout's first
    // member in fieldSlots_. All entries share one layout, so this is worked out once per layout;
    // files list the members in our order, so the next field is tried before the name table.
    template <typename Record>
    std::size_t fieldsFor(const nrbf::ClassLayout& layout, std::span<const Field<Record>> fields) {
        for (const auto& [known, first] : knownLayouts_) {
            if (known == &layout) return first;
        }
        const std::size_t first = fieldSlots_.size();
        fieldSlots_.resize(first + layout.memberNames.size(), -1);
        const std::span<int> mapping = std::span(fieldSlots_).subspan(first);
        std::size_t next = 0;
        for (std::size_t m = 0; m < mapping.size(); ++m) {
            const std::string_view name = layout.memberNames[m];
            if (next < fields.size() && fields[next].name == name) {
                mapping[m] = static_cast<int>(next++);
                continue;
            }
            const auto& byName = fieldIndexByName(fields);
            const auto found = byName.find(name);
            if (found == byName.end()) continue;
            mapping[m] = static_cast<int>(found->second);
            next = found->second + 1;
        }
        knownLayouts_.emplace_back(&layout, first);
        return first;
    }

    bool fail(std::size_t offset, std::string message) {
        if (error_.message.empty()) error_ = Error{offset, std::move(message)};
        return false;
    }

    template <typename T>
    bool primitive(const Value& value, T& out, const char* expected) {
        const T* held = std::get_if<T>(&value);
        if (held == nullptr) {
            expected_ = expected;
            return false;
        }
        out = *held;
        return true;
    }
    bool convert(const Value& value, std::int32_t& out) { return primitive(value, out, "an Int32"); }
    bool convert(const Value& value, bool& out) { return primitive(value, out, "a Boolean"); }
    bool convert(const Value& value, float& out) { return primitive(value, out, "a Single"); }

    bool convert(const Value& value, std::optional<std::string>& out) {
        expected_ = "a string or null";
        if (std::holds_alternative<nrbf::Null>(value)) {
            out.reset();
            return true;
        }
        const auto* text = graph_.stringAt(value);
        if (text == nullptr) return false;
        out = text->value;
        return true;
    }

    // A list is an object with the backing array "_items" and the count "_size"; elements past the
    // count are spare capacity.
    template <typename Element>
    bool convert(const Value& value, std::optional<std::vector<Element>>& out) {
        expected_ = "a list or null";
        if (std::holds_alternative<nrbf::Null>(value)) {
            out.reset();
            return true;
        }
        const auto* list = graph_.classAt(value);
        if (list == nullptr) return false;
        const Value* itemsValue = list->member("_items");
        const Value* sizeValue = list->member("_size");
        const auto* items = itemsValue ? graph_.arrayAt(*itemsValue) : nullptr;
        const auto* size = sizeValue ? std::get_if<std::int32_t>(sizeValue) : nullptr;
        if (items == nullptr || size == nullptr) {
            expected_ = "a list with an \"_items\" array and an Int32 \"_size\"";
            return false;
        }
        if (*size < 0 || *size > items->length) {
            expected_ = "a list whose \"_size\" (" + std::to_string(*size) + ") is within its array's length (" +
                        std::to_string(items->length) + ")";
            return false;
        }
        std::vector<Element> elements(static_cast<std::size_t>(*size));
        for (std::int32_t i = 0; i < *size; ++i) {
            if (!element(items->element(i), elements[static_cast<std::size_t>(i)])) {
                expected_ = "a list whose element " + std::to_string(i) + " is " + expected_;
                return false;
            }
        }
        out = std::move(elements);
        return true;
    }

    bool element(const Value& value, std::int32_t& out) { return primitive(value, out, "an Int32"); }
    bool element(const Value& value, float& out) { return primitive(value, out, "a Single"); }
    bool element(const Value& value, SCPlayerDataContainer& out) {
        // The platform's formatter writes a list holding a null entry; it reads as a blank entry,
        // which the save store fills from the catalogue like a missing one.
        if (std::holds_alternative<nrbf::Null>(value)) {
            out = SCPlayerDataContainer{};
            return true;
        }
        const auto* entry = graph_.classAt(value);
        if (entry == nullptr) {
            expected_ = std::string("an instance of \"") + playerEntryClassName + "\"";
            return false;
        }
        // Entries hold no lists, so this does not recurse further.
        if (fill(*entry, playerEntryFields(), out)) return true;
        expected_ = "a readable entry";
        return false;
    }

    const Graph& graph_;
    std::string expected_;
    Error error_;
    std::vector<std::pair<const nrbf::ClassLayout*, std::size_t>> knownLayouts_;  // layout, its first slot
    std::vector<int> fieldSlots_;
};
}  // namespace

nrbf::Result<PlayerDataSerializeable> readPlayerDataGeneral(std::span<const std::uint8_t> bytes) {
    try {
        auto graph = nrbf::readGraphInPlace(bytes);  // the bytes outlive the graph
        if (!graph) return graph.error();
        const auto* root = graph.value().rootClass();
        if (root == nullptr || root->layout->name != playerDataClassName) {
            const std::string found =
                root ? "class \"" + std::string(root->layout->name) + "\"" : std::string("no class instance");
            return Error{root ? root->offset : 1, std::string("expected the root object to be a \"") +
                                                      playerDataClassName + "\", found " + found};
        }
        PlayerDataSerializeable record = zeroedPlayerData();
        RecordMapper mapper(graph.value());
        if (!mapper.fill(*root, playerDataFields(), record)) return mapper.error();
        return record;
    } catch (const std::exception& failure) {
        return Error{Error::noOffset, std::string("reading the save record failed: ") + failure.what()};
    }
}

// Nearly every file has the shape our writer gives; the general reader handles the rest and
// explains what is wrong with a broken file.
nrbf::Result<PlayerDataSerializeable> readPlayerData(std::span<const std::uint8_t> bytes) {
    if (auto record = readPlayerDataFast(bytes)) return std::move(*record);
    return readPlayerDataGeneral(bytes);
}

}  // namespace game
