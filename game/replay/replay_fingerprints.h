// What a replay must match to play the race it recorded: the designer data the race was built
// from, and the build's floating-point results (the browser's and the desktop's may differ).
#pragma once

#include <cstdint>
#include <string>

namespace game {

// FNV-1a over every file of the assets folder (relative path and content, in path order);
// worked out once per folder and kept.
std::uint64_t designerDataFingerprint(const std::string& assetsFolder);
// A digest of what this build's maths library and compiler give for a few operations the
// physics leans on (sin, cos, atan2, exp, pow, sqrt, a fused multiply-add).
std::uint64_t floatResultsFingerprint();
// "desktop" or "browser".
const char* buildName();

// FNV-1a, 64 bits, continued from `hash`.
inline std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash = 0xCBF29CE484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001B3ull;
    return hash;
}

}  // namespace game
