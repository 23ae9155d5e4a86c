/*
 * Reads the framebuffer back into memory, writes it as an upright, opaque PNG, and picks file
 * names that do not overwrite earlier screenshots.
 */
#include "engine/window/screenshot.h"

#include <stb/stb_image_write.h>

#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/window/gl.h"

namespace engine {

bool saveFramebufferPng(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
    // A folder that cannot be created is not reported here; the PNG write then fails and logs the
    // path.
    std::error_code ignored;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    // OpenGL's rows run bottom to top; write from the last row up with a negative stride.
    const unsigned char* lastRow = pixels.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(width) * 4;
    // For a 2 x 3 image the rows are 8 bytes, so writing starts at byte 16 and steps by -8 to 8
    // and 0.
    if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -width * 4)) {
        Log::warning("Screenshot could not be written to " + path);
        return false;
    }
    return true;
}

std::string screenshotFileName(const std::string& directory) {
    std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path folder = directory.empty() ? std::filesystem::path(".") : std::filesystem::path(directory);
    std::filesystem::path file = folder / ("screenshot-" + std::string(stamp) + ".png");
    // The stamp resolves to one second, so a second screenshot within it gets "-2", the next "-3",
    // until a name is free.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file.string();
}

}  // namespace engine
