// Command line of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/brannock/bot_power_ups.h"

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the game quits (headless: a default run length)
    uint64_t seed = 1;
    std::string dataDirectory;
    std::string assetsDirectory;  // --assets DIR: where the designer data is (see asset_directory.h)
    std::string sceneFile;        // instead of the build index
    std::string screenshotPath;
    int windowWidth = 0, windowHeight = 0;  // --window WxH; 0: the window's own default
    bool help = false;
    std::string executable;  // argv[0], for finding an assets folder installed beside it
    // --autoplay[=REACTION_SECONDS]: the bot plays; --races N races, then exit.
    bool autoplay = false;
    float reactionSeconds = 0.4f;
    int races = 1;
    bool watchVideo = false;  // --autoplay-video: the bot watches the reward wheel's video
    std::string adsScript;    // --ads FILE; empty: the default script in assets
    std::string probeUrl;     // --probe-url URL; empty: the probe's own address
    bool racesGiven = false;
    // --autoplay-powerups[=tornado|lightning|gorilla]: the bot presses a power-up control when a
    // building is in view (each in turn when none is named).
    BotPowerUps powerUps = BotPowerUps::None;
    int level = 0;              // --level K: race level K first (sets the save record's level numbers)
    std::string analyticsUrl;   // --analytics-url: the collector, instead of the setting's
    bool analyticsLog = false;  // --analytics-log: every analytics event in the log (debug build)
    std::string pingAddress;    // --ping-address: what the connectivity diagnostics ping
    std::string replayFile;     // --replay FILE: play a recorded race again instead
    bool ghost = false;         // --ghost: the bot races against the ghost of its best run too
    bool verbose = false;       // --verbose: every log line on the console, not only warnings and errors
};

// Parses argv; returns an error message for bad input.
std::optional<std::string> parseOptions(int argc, char** argv, Options& options);
std::string usage();

// The page address's query as command-line arguments, so the browser build takes the same
// options: "?autoplay=0.3&races=2" gives "--autoplay=0.3", "--races", "2". Names and values
// are percent-decoded ('+' is a space); a name without a value (or with an empty one) is a flag.
std::vector<std::string> argumentsFromQuery(std::string_view query);

}  // namespace app
