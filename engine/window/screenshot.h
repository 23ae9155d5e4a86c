// Saving what the window shows as a PNG.
#pragma once

#include <string>

namespace engine {

// Reads the current framebuffer (width x height pixels) and writes it to `path` as PNG, top row
// first. Returns false (and logs why) when the file cannot be written.
bool saveFramebufferPng(const std::string& path, int width, int height);

// A file name in `directory` for a new screenshot, stamped with the local time.
std::string screenshotFileName(const std::string& directory);

}  // namespace engine
