// A digest of where the three racers are and in which forms, compared between a recording and
// its playback at the same frames: the first that differs is where the playback went its own way.
#pragma once

#include <cstdint>

namespace game {

std::uint64_t raceDigest();

}  // namespace game
