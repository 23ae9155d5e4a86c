// Checked reading of a level file's values. Every read names where it is in the file, so a
// refusal reads like one of the scene loader's: "levels/level_04.json:/lanes/player/3/1: ...".
//
//   LevelFileReader r("levels/level_04.json");
//   auto at = r.at("difficultyDelay");            // the path grows while `at` lives
//   float min = r.number(value, 0, 60, "seconds");
//
// Numbers are checked as written (before any narrowing to float), so 1e39 is out of range rather
// than infinity.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/core/field_codec.h"
#include "game/race/vehicle_type.h"

namespace game {

class LevelFileReader {
public:
    explicit LevelFileReader(std::string file) { context_.file = std::move(file); }

    // Extends the path while the returned scope lives.
    [[nodiscard]] engine::PathScope at(const std::string& part) { return engine::PathScope(context_, part); }
    [[nodiscard]] engine::PathScope at(size_t index) { return at(std::to_string(index)); }
    const std::string& path() const { return context_.path; }

    [[noreturn]] void fail(const std::string& message) const { context_.fail(message); }

    // An object whose keys all appear in `known`; every key in `required` must be there.
    void object(const engine::Json& v, std::initializer_list<const char*> known,
                std::initializer_list<const char*> required);
    // The member `key` of an object (present: checked by `object`).
    const engine::Json& member(const engine::Json& object, const char* key);
    // A list of `minimum` to `maximum` entries.
    void list(const engine::Json& v, size_t minimum, size_t maximum, const char* what);
    // A finite number from `min` to `max` inclusive; `unit` names it in the message.
    float number(const engine::Json& v, double min, double max, const char* unit);
    std::string text(const engine::Json& v);
    // An HTML colour ("#RRGGBB", "#RGB", with alpha, or a name); kept as written.
    std::string colour(const engine::Json& v);
    // A racer form by name ("Car", "Boat", ...); never Defualt.
    VehicleType form(const engine::Json& v);

private:
    engine::ReadContext context_;
};

// The form's name as files write it.
std::string formName(VehicleType form);

}  // namespace game
