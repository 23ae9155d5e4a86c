#pragma once
// The save record as JSON: member names as keys, lists as arrays, entries as objects, absent
// values as null. Floats print in their shortest form that reads back to the same float; the
// non-finite ones, which JSON cannot hold, as the strings "NaN", "Infinity" and "-Infinity".

#include <string>

#include <nlohmann/json.hpp>

#include "game/data/nrbf/result.h"
#include "game/data/record/player_data.h"

namespace game {

nlohmann::ordered_json playerDataToJson(const PlayerDataSerializeable& record);
// Every member must be present with the right kind of value; unknown keys are errors too, so a
// typo cannot silently drop a value.
nrbf::Result<PlayerDataSerializeable> playerDataFromJson(const nlohmann::json& json);

}  // namespace game
