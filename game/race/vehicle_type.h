// The racer forms, and the forms a track section can demand. Every list of racer forms is
// ordered by form: element i holds the form whose VehicleType is i + 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace game {

enum class VehicleType : std::int32_t {
    Defualt = 0,  // no particular form; never a racer's own form
    Airplan = 1,
    Bike = 2,
    Boat = 3,
    Car = 4,
    Firebrigade = 5,
    Policevan = 6,
    Snowblower = 7,
    Tank = 8,
};

inline constexpr int kVehicleTypeCount = 9;  // Defualt included

// The position of a form in a list of racer forms (VehicleType - 1), or nullopt for Defualt or
// a value no form carries.
inline std::optional<size_t> formIndex(VehicleType type) {
    auto value = static_cast<std::int32_t>(type);
    if (value < 1 || value >= kVehicleTypeCount) return std::nullopt;
    return static_cast<size_t>(value - 1);
}

}  // namespace game

template <>
struct engine::EnumNames<game::VehicleType> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"Defualt",     "Airplan",   "Bike",       "Boat", "Car",
                                                "Firebrigade", "Policevan", "Snowblower", "Tank"};
        return n;
    }
};
