/*
 * Fills a square greyscale mask by evaluating the chosen pattern at each texel as a brightness
 * from 0 to 1, then storing it as a byte.
 */
#include "engine/window/pattern_texture.h"

#include <cmath>

namespace engine {

std::vector<uint8_t> patternMask(TextureKind kind) {
    std::vector<uint8_t> mask(kPatternSize * kPatternSize, 255);
    for (int row = 0; row < kPatternSize; ++row)
        for (int column = 0; column < kPatternSize; ++column) {
            float u = (column + 0.5f) / kPatternSize, v = (row + 0.5f) / kPatternSize;
            float lit = 1;
            switch (kind) {
                case TextureKind::None: break;
                case TextureKind::Stripes: lit = u < 0.5f ? 1.0f : 0.0f; break;
                case TextureKind::Waves:
                    // Whole periods along u and v (two bands per tile) let the waves meet across
                    // tile borders.
                    lit = std::sin(2 * kPi * (2 * v + 0.15f * std::sin(2 * kPi * u))) > 0 ? 1.0f : 0.0f;
                    break;
                case TextureKind::Panels: lit = v < 1.0f / 3 ? 1.0f : (v < 2.0f / 3 ? 0.5f : 0.0f); break;
                case TextureKind::Checker: lit = (u < 0.5f) == (v < 0.5f) ? 1.0f : 0.0f; break;
                case TextureKind::Lane: {
                    // The lines are dark: columns 0 to 2 and 61 to 63 at the edges, 31 and 32 for
                    // the dash, which fills the lower half.
                    bool edgeLine = u < 3.0f / kPatternSize || u > 1 - 3.0f / kPatternSize;
                    bool centreDash = std::abs(u - 0.5f) < 1.5f / kPatternSize && v < 0.5f;
                    lit = edgeLine || centreDash ? 0.0f : 1.0f;
                    break;
                }
            }
            // Rounds to nearest: 0.5 becomes 127.5, stored as 128.
            mask[static_cast<size_t>(row * kPatternSize + column)] = static_cast<uint8_t>(std::lround(lit * 255));
        }
    return mask;
}

}  // namespace engine
