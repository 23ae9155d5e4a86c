// The procedural main textures: one small repeating greyscale mask per kind, made once. A
// fragment takes the material's colour where the mask is 1 and its second colour where it is 0.
//   stripes: the left half of each tile lit (u < 0.5)
//   waves:   wavy horizontal bands
//   panels:  three panels stacked vertically, at 1, 0.5 and 0 from the bottom
//   checker: 2 x 2 cells, bottom left lit
//   none:    lit everywhere
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/material.h"

namespace engine {

inline constexpr int kPatternSize = 64;

// kPatternSize x kPatternSize bytes, row 0 at v = 0.
std::vector<uint8_t> patternMask(TextureKind kind);

}  // namespace engine
