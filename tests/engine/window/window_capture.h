// Runs a world in a test window for some frames and reads the last frame back as pixels.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::testing {

struct WindowCapture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // top row first
};

// nullopt (after a test failure naming why) when the window or its screenshot failed.
// `message`: shown instead of the world; `expectedResult`: what the window run must return.
std::optional<WindowCapture> captureWindow(World& world, int width, int height, int frames,
                                           const std::string& message = {}, int expectedResult = 0);

}  // namespace engine::testing
