// The replay file: "BRNKRPLY", a 16-bit format version, the body's length, the body, and a CRC-32
// of everything before it. A file from a newer format is told apart from a damaged one, so the
// player learns which it is. Standard library only; the replay fuzzer drives decodeReplay.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/replay/race_replay.h"

namespace game {

inline constexpr std::uint16_t kReplayFormatVersion = 2;

struct ReplayRefusal {
    enum class Reason { Damaged, NewerFormat };
    Reason reason = Reason::Damaged;
    std::string message;  // one line: why
};

std::vector<std::uint8_t> encodeReplay(const RaceReplay& replay);
std::variant<RaceReplay, ReplayRefusal> decodeReplay(std::span<const std::uint8_t> bytes);

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace game
