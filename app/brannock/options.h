// Command line of the game executable.
#pragma once

#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the game quits (headless: a default run length)
    uint64_t seed = 1;
    std::string dataDirectory;
    std::string sceneFile;  // instead of the build index
    std::string screenshotPath;
    bool help = false;
};

// Parses argv; returns an error message for bad input.
std::optional<std::string> parseOptions(int argc, char** argv, Options& options);
std::string usage();

}  // namespace app
