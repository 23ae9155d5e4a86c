/*
 * The picture travels through a PNG in the temp directory: the window run writes it, stb_image
 * decodes it, and the file is then deleted.
 */
#include "tests/engine/window/window_capture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>

#include "engine/window/window_host.h"

namespace engine::testing {

std::optional<WindowCapture> captureWindow(World& world, int width, int height, int frames, const std::string& message,
                                           int expectedResult) {
    // The process id keeps test programs running at the same time off each other's file.
    std::string file =
        (std::filesystem::temp_directory_path() / ("brannock-window-test-" + std::to_string(getpid()) + ".png"))
            .string();
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.frames = frames;
    options.vsync = false;
    options.screenshotPath = file;
    options.message = message;
    EXPECT_EQ(runWindowed(world, options), expectedResult);
    WindowCapture capture;
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds; 160 x 200 yields 128000 bytes.
    unsigned char* data = stbi_load(file.c_str(), &capture.width, &capture.height, &channels, 4);
    if (!data) {
        ADD_FAILURE() << "no screenshot at " << file;
        return std::nullopt;
    }
    capture.rgba.assign(data, data + static_cast<size_t>(capture.width) * capture.height * 4);
    stbi_image_free(data);
    // Left behind, it could pass for the next capture's picture.
    std::filesystem::remove(file);
    return capture;
}

}  // namespace engine::testing
