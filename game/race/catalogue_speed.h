// A form's catalogue entry: the save record's PlayersList entry at VehicleType - 1, read from
// the save store's Instance. Racers keep their speed as it is when there is no entry to read
// (no store yet, no list, or a form outside the list), rather than reading past the list.
#pragma once

#include "game/data/record/player_data.h"
#include "game/race/vehicle_type.h"

namespace game {

const SCPlayerDataContainer* catalogueEntry(VehicleType type);

// The form's catalogue speed for the player (`Speed`) and for a rival (`Aispeed`), or `fallback`
// when there is no entry.
float playerSpeedOf(VehicleType type, float fallback);
float rivalSpeedOf(VehicleType type, float fallback);

}  // namespace game
