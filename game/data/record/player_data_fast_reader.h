#pragma once
// A single-pass reader for the one stream shape our writer and the platform serializer give a save
// record: header, libraries, the record with member types, its values inline or by reference, the
// lists with their backing arrays, the entries. It fills the record straight from the bytes and
// builds no object graph. At the first byte it does not expect it returns nothing, and the
// general reader takes over; it accepts only streams the general reader accepts, with the same
// resulting record.

#include <cstdint>
#include <optional>
#include <span>

#include "game/data/record/player_data.h"

namespace game {

// nullopt means "not the usual shape", never "broken": the caller then reads the general way.
std::optional<PlayerDataSerializeable> readPlayerDataFast(std::span<const std::uint8_t> bytes);

}  // namespace game
