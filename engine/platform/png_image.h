// Pictures as RGBA pixels, encoded to and decoded from PNG (stb underneath).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first
};

std::vector<uint8_t> encodePng(const Picture& picture);
// nullopt when the bytes are not a picture stb can read.
std::optional<Picture> decodePng(const std::vector<uint8_t>& bytes);

}  // namespace engine
