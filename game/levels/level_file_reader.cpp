/*
 * Checks single values of a level file and either returns them converted or fails with the place
 * and what was found there. The place comes from the path scopes the caller holds open, so a
 * caller opens one before each nested read. fail does not return, which lets each method go on as
 * if its check had passed.
 */
#include "game/levels/level_file_reader.h"

#include <cmath>
#include <sstream>

#include "engine/platform/html_color.h"

namespace game {
namespace {
// A stream prints 0.1 as "0.1", where std::to_string would give "0.100000".
std::string written(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

std::string formName(VehicleType form) {
    const auto& names = engine::EnumNames<VehicleType>::names();
    // A value outside the list of names is shown as its number instead of reading past the end.
    auto i = static_cast<size_t>(form);
    return i < names.size() ? names[i] : std::to_string(static_cast<int>(form));
}

void LevelFileReader::object(const engine::Json& v, std::initializer_list<const char*> known,
                             std::initializer_list<const char*> required) {
    if (!v.is_object()) fail("expected an object, found " + engine::describeJsonType(v));
    // Unknown keys are looked for before missing ones, so a misspelt required key is reported by
    // the spelling in the file.
    for (const auto& [key, value] : v.items()) {
        bool listed = false;
        for (const char* k : known) listed = listed || key == k;
        if (!listed) {
            // Held only so that the path in the message ends in the offending key.
            auto inside = at(key);
            fail("unknown key \"" + key + "\"");
        }
    }
    for (const char* key : required)
        if (!v.contains(key)) fail(std::string("missing \"") + key + "\"");
}

const engine::Json& LevelFileReader::member(const engine::Json& object, const char* key) {
    if (!object.contains(key)) fail(std::string("missing \"") + key + "\"");
    return object[key];
}

// Both limits are inclusive, so equal ones demand an exact count. `what` is a plural, as it
// follows a number in the messages.
void LevelFileReader::list(const engine::Json& v, size_t minimum, size_t maximum, const char* what) {
    if (!v.is_array()) fail(std::string("expected a list of ") + what + ", found " + engine::describeJsonType(v));
    if (v.size() < minimum)
        fail(std::string("expected at least ") + std::to_string(minimum) + " " + what + ", found " +
             std::to_string(v.size()));
    if (v.size() > maximum)
        fail(std::string("at most ") + std::to_string(maximum) + " " + what + " are allowed, found " +
             std::to_string(v.size()));
}

float LevelFileReader::number(const engine::Json& v, double min, double max, const char* unit) {
    if (!v.is_number()) fail("expected a number, found " + engine::describeJsonType(v));
    const double value = v.get<double>();
    // NaN is false in both comparisons, so the finite test is what stops it.
    if (!std::isfinite(value) || value < min || value > max)
        fail("expected " + std::string(unit) + " from " + written(min) + " to " + written(max) + ", found " +
             written(value));
    return static_cast<float>(value);
}

std::string LevelFileReader::text(const engine::Json& v) {
    if (!v.is_string()) fail("expected text, found " + engine::describeJsonType(v));
    return v.get<std::string>();
}

std::string LevelFileReader::colour(const engine::Json& v) {
    std::string value = text(v);
    // The parsed colour is dropped; parsing serves only as the test.
    engine::Color parsed;
    if (!engine::parseHtmlColor(value, parsed)) fail("\"" + value + "\" is not a colour");
    return value;
}

VehicleType LevelFileReader::form(const engine::Json& v) {
    std::string name = text(v);
    const auto& names = engine::EnumNames<VehicleType>::names();
    // Index 0 is passed over here and in the list of choices. The cast relies on the names
    // standing in the order of the enum's values.
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i] == name) return static_cast<VehicleType>(i);
    std::string choices;
    for (size_t i = 1; i < names.size(); ++i) choices += (i > 1 ? ", " : "") + names[i];
    fail("\"" + name + "\" is not a racer form; the forms are " + choices);
}

}  // namespace game
