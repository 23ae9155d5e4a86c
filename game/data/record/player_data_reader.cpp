#include <algorithm>
#include <unordered_map>

#include "game/data/nrbf/reader.h"
#include "game/data/record/player_data_codec.h"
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
  explicit RecordMapper(const Graph& graph) : graph_(graph) {}

  template <typename Record>
  bool fill(const nrbf::ClassObject& source, std::span<const Field<Record>> fields, Record& target) {
    const auto& byName = fieldIndexByName(fields);
    const auto& names = source.layout->memberNames;
    for (std::size_t m = 0; m < names.size(); ++m) {
      const auto found = byName.find(names[m]);
      if (found == byName.end()) continue;  // a member this record does not have
      const Field<Record>& field = fields[found->second];
      const Value& value = source.members[m];
      const bool ok = std::visit([&](auto member) { return convert(value, target.*member); }, field.member);
      if (!ok) {
        return fail(source.offset, "member \"" + std::string(field.name) + "\" of \"" + source.layout->name +
                                       "\": expected " + expected_ + ", found " + kindOf(graph_, value));
      }
    }
    return true;
  }

  Error error() const { return error_; }

 private:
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
      if (!element(items->at(i), elements[static_cast<std::size_t>(i)])) {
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
};
}  // namespace

nrbf::Result<PlayerDataSerializeable> readPlayerData(std::span<const std::uint8_t> bytes) {
  try {
    auto graph = nrbf::readGraph(bytes);
    if (!graph) return graph.error();
    const auto* root = graph.value().rootClass();
    if (root == nullptr || root->layout->name != playerDataClassName) {
      const std::string found = root ? "class \"" + root->layout->name + "\"" : std::string("no class instance");
      return Error{root ? root->offset : 1, std::string("expected the root object to be a \"") + playerDataClassName +
                                                "\", found " + found};
    }
    PlayerDataSerializeable record = zeroedPlayerData();
    RecordMapper mapper(graph.value());
    if (!mapper.fill(*root, playerDataFields(), record)) return mapper.error();
    return record;
  } catch (const std::exception& failure) {
    return Error{Error::noOffset, std::string("reading the save record failed: ") + failure.what()};
  }
}

}  // namespace game
