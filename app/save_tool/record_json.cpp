/*
 * Converts the save record to JSON and back. Both directions follow the same field tables, so a
 * field has one name for writing and reading. Writing recurses through the toJson overloads;
 * reading recurses through JsonReader, where object checks the members and read converts one
 * value, going back to object for a nested entry. Reading is strict: a missing or unknown member
 * is refused, and null stands for an absent string or list.
 */
#include "app/save_tool/record_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/data/record/record_fields.h"

namespace game {

namespace {
using nlohmann::json;
using nlohmann::ordered_json;

ordered_json floatToJson(float value) {
    // JSON has no numbers for NaN and the infinities, so they are written as the strings that
    // JsonReader takes back.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest decimal that reads back as this float, so the JSON shows 0.1 and not 0.100000001.
    char text[32];
    // to_chars writes no terminating zero, which strtod needs, so the text passes through a
    // string.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

ordered_json toJson(std::int32_t value) { return value; }
ordered_json toJson(bool value) { return value; }
ordered_json toJson(float value) { return floatToJson(value); }
// Null keeps an absent string apart from an empty one, which is written as "".
ordered_json toJson(const std::optional<std::string>& value) { return value ? ordered_json(*value) : ordered_json(); }
// Declared ahead because the list template below calls it for entries, while its definition needs
// objectToJson, which comes later.
ordered_json toJson(const SCPlayerDataContainer& entry);

template <typename T>
ordered_json toJson(const std::optional<std::vector<T>>& list) {
    if (!list) return nullptr;
    ordered_json array = ordered_json::array();
    for (const T& element : *list) array.push_back(toJson(element));
    return array;
}

template <typename Record>
ordered_json objectToJson(const Record& record, std::span<const Field<Record>> fields) {
    ordered_json object = ordered_json::object();
    for (const auto& field : fields) {
        // The table holds pointers to members of different types. visit recovers the type, and
        // that picks the toJson overload. The ordered object keeps the members in table order.
        object[std::string(field.name)] = std::visit([&](auto member) { return toJson(record.*member); }, field.member);
    }
    return object;
}

ordered_json toJson(const SCPlayerDataContainer& entry) { return objectToJson(entry, playerEntryFields()); }

// Reading: each converter says what it expected when the value does not fit.
class JsonReader {
public:
    template <typename Record>
    bool object(const json& source, std::span<const Field<Record>> fields, Record& target, const std::string& where) {
        if (!source.is_object()) return fail(where, "an object");
        // Unknown names are looked for before missing ones, so a misspelt member is reported under
        // the name that was typed. On failure the target may be partly filled, and the caller must
        // discard it.
        for (const auto& [key, value] : source.items()) {
            bool known = false;
            for (const auto& field : fields) known = known || field.name == key;
            if (!known) return fail(where + "." + key, "no such member");
        }
        for (const auto& field : fields) {
            const std::string path = where + "." + std::string(field.name);
            const auto found = source.find(std::string(field.name));
            if (found == source.end()) return fail(path, "a value (the member is missing)");
            const bool ok = std::visit([&](auto member) { return read(*found, target.*member, path); }, field.member);
            if (!ok) return false;
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& where, const std::string& expected) {
        // Keeps the first failure. The false result lets a converter report and leave in one
        // statement.
        if (error_.empty()) error_ = where + ": expected " + expected;
        return false;
    }

    bool read(const json& value, std::int32_t& out, const std::string& where) {
        // A number written with a fraction, even 3.0, is not an integer to the parser and is
        // refused.
        if (!value.is_number_integer()) return fail(where, "a whole number");
        // An unsigned value is capped at 2^40 before it becomes signed. Otherwise 2^64 - 1 would
        // turn into -1 and pass the range test below; 2^40 is still too large for 32 bits and is
        // refused. Smaller values such as 5 are unchanged.
        const auto wide =
            value.is_number_unsigned()
                ? static_cast<long long>(std::min<std::uint64_t>(value.get<std::uint64_t>(), std::uint64_t{1} << 40))
                : value.get<long long>();
        if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
            return fail(where, "a whole number that fits 32 bits");
        }
        out = static_cast<std::int32_t>(wide);
        return true;
    }
    bool read(const json& value, bool& out, const std::string& where) {
        if (!value.is_boolean()) return fail(where, "true or false");
        out = value.get<bool>();
        return true;
    }
    bool read(const json& value, float& out, const std::string& where) {
        // Whole numbers are accepted here as well, so 3 reads as 3.0.
        if (value.is_number()) {
            const double wide = value.get<double>();
            // Converting a double beyond the float range is undefined; such a value is refused.
            if (std::fabs(wide) > std::numeric_limits<float>::max())
                return fail(where, "a number that fits a 32-bit float");
            out = static_cast<float>(wide);
            return true;
        }
        // The spelling must match exactly. A value that is no string at all compares unequal to
        // all three and reaches the failure.
        if (value == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (value == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (value == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return fail(where, "a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
        return true;
    }
    bool read(const json& value, std::optional<std::string>& out, const std::string& where) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        if (!value.is_string()) return fail(where, "a string or null");
        out = value.get<std::string>();
        return true;
    }
    bool read(const json& value, SCPlayerDataContainer& out, const std::string& where) {
        return object(value, playerEntryFields(), out, where);
    }
    template <typename T>
    bool read(const json& value, std::optional<std::vector<T>>& out, const std::string& where) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        if (!value.is_array()) return fail(where, "an array or null");
        // Elements are read into a local list that replaces out only when all of them fit. An
        // empty array gives a list that is present but empty, unlike null. The index joins the
        // path, so a failure in the second element is reported at "[1]".
        std::vector<T> elements(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!read(value[i], elements[i], where + "[" + std::to_string(i) + "]")) return false;
        }
        out = std::move(elements);
        return true;
    }

    std::string error_;
};
}  // namespace

ordered_json playerDataToJson(const PlayerDataSerializeable& record) {
    return objectToJson(record, playerDataFields());
}

nrbf::Result<PlayerDataSerializeable> playerDataFromJson(const json& source) {
    PlayerDataSerializeable record;
    JsonReader reader;
    // "record" is the root of the paths in error messages. The error carries no offset, because
    // the parsed JSON is addressed by member path and not by byte position.
    if (!reader.object(source, playerDataFields(), record, "record"))
        return nrbf::Error{nrbf::Error::noOffset, reader.error()};
    return record;
}

}  // namespace game
