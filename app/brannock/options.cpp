/*
 * Turns a command line, or the query of a page address, into an Options. A query is first
 * rewritten as the argument strings a terminal would pass, so both routes share the same parsing
 * and the same error messages. Parsing goes left to right and writes into the caller's Options as
 * it goes, then checks which options may stand together. The first problem ends it with a message,
 * and Options then keeps whatever was read before.
 */
#include "app/brannock/options.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/number_text.h"

namespace app {
namespace {
template <class T>
bool parseNumber(std::string_view text, T& out) {
    return engine::readNumber(text, out);
}

// Gives 0 to 15, or -1 for any other character, so a caller has to test the sign before using the
// result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' not followed by two hex digits stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // The first digit is the high half of the byte: "%2F" gives 2 * 16 + 15 = 47, which is
            // '/'. A cut-off "%2" at the end fails the length test above and is copied unchanged.
            out.push_back(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
            // Skips the two digits, which would otherwise be copied as text too; the loop's own
            // ++i passes the '%'.
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}
// Any 64-bit whole number; a negative one seeds with its two's-complement bits.
bool parseSeed(std::string_view text, uint64_t& out) {
    // The sign decides which type is read, because neither one covers the whole range. "-1" is
    // read as signed and becomes 2^64 - 1, while a number above 2^63 - 1 fits only the unsigned
    // read below.
    if (!text.empty() && text[0] == '-') {
        int64_t negative = 0;
        if (!parseNumber(text, negative)) return false;
        out = static_cast<uint64_t>(negative);
        return true;
    }
    return parseNumber(text, out);
}
// "WIDTHxHEIGHT", each a whole number of pixels from 64 to 16384.
bool parseWindowSize(std::string_view text, int& width, int& height) {
    // Splits at the first 'x': in "960x540" it is at index 3, so the width is read from "960" and
    // the height from "540".
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    // Written only once both numbers have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w;
    height = h;
    return true;
}
}  // namespace

// Keeps the order of the pairs and adds no program name, which the caller has to put in front.
// "?races=2&verbose" becomes "--races", "2", "--verbose".
std::vector<std::string> argumentsFromQuery(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::string> arguments;
    while (!query.empty()) {
        size_t end = query.find('&');
        std::string_view pair = query.substr(0, end);
        // The last pair has no '&' after it, and npos + 1 would wrap round to 0, leaving the query
        // unshortened and the loop without an end.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (pair.empty()) continue;
        size_t equals = pair.find('=');
        // The pair is split before it is decoded, so an encoded "%26" or "%3D" inside a value
        // stays part of that value instead of separating anything.
        std::string name = percentDecoded(pair.substr(0, equals));
        std::string value = equals == std::string_view::npos ? std::string() : percentDecoded(pair.substr(equals + 1));
        if (name.empty()) continue;
        // The reaction time is part of the option itself, as on the command line.
        if (name == "autoplay") {
            // "autoplay=0.3" has to become the single argument "--autoplay=0.3"; as two arguments,
            // the "0.3" would be refused as an unknown option.
            arguments.push_back(value.empty() ? "--autoplay" : "--autoplay=" + value);
            continue;
        }
        arguments.push_back("--" + name);
        // A name without a value is a plain switch: "verbose" and "verbose=" both give only
        // "--verbose", since an empty argument after it would be refused.
        if (!value.empty()) arguments.push_back(value);
    }
    return arguments;
}

// The defaults in this text are typed out, not read from Options, so a changed default or a new
// option needs its line changed here too.
std::string usage() {
    return "usage: brannock [options]\n"
           "  --headless          run without a window (also when there is no display)\n"
           "  --frames N          run N frames, then exit\n"
           "  --seed S            seed of the game's random source: any 64-bit whole number,\n"
           "                      negative ones included (default 1)\n"
           "  --data-dir DIR      where the save file and preferences live (made if missing;\n"
           "                      exit status 2 when it cannot be)\n"
           "  --assets DIR        where the designer data is; without it the game looks in\n"
           "                      $BRANNOCK_ASSETS, then beside the executable (assets/ or\n"
           "                      ../share/brannock/assets, as cmake --install lays it out),\n"
           "                      then the source tree the game was built from\n"
           "  --scene FILE        run this scene file instead of the build index (a relative\n"
           "                      path is looked up from the working folder, then the assets)\n"
           "  --screenshot FILE   with --frames: save the last frame as a PNG\n"
           "  --window WxH        the window's size, such as 960x540 (default 540x960, or the\n"
           "                      display's size where it is smaller)\n"
           "  --autoplay[=R]      the bot plays, reacting after R game seconds (default 0.4)\n"
           "  --races N           with --autoplay: play N races, then exit (default 1)\n"
           "  --level K           with --autoplay: race level K first\n"
           "  --autoplay-video    the bot plays and watches the reward wheel's video\n"
           "  --ads FILE          the house-advert script (default assets/ads/house_adverts.json)\n"
           "  --probe-url URL     the address the start-up connectivity probe asks\n"
           "  --autoplay-powerups[=P]  with --autoplay: press a power-up (tornado, lightning or\n"
           "                      gorilla; each in turn when not named) once a building is in view\n"
           "  --analytics-url URL deliver analytics events to this collector (http:// or https://)\n"
           "  --analytics-log     print every analytics event to the log (debug build)\n"
           "  --ping-address A    the address the connectivity diagnostics ping\n"
           "  --ghost             with --autoplay: the bot races against the ghost of its best\n"
           "                      run of the level (a player always does, unless the settings\n"
           "                      turn it off)\n"
           "  --replay FILE       play a recorded race again (a file of the data directory's\n"
           "                      replays/ folder): headless it prints the race's line, in\n"
           "                      the window it shows the race as it was raced\n"
           "  --verbose           print every log line, not only warnings and errors (every line\n"
           "                      goes to brannock.log in the data directory either way)\n"
           "  --help              this text\n";
}

// Returns nothing on success, or the message for the first problem found. An option given twice
// keeps its later value.
std::optional<std::string> parseOptions(int argc, char** argv, Options& options) {
    if (argc > 0) options.executable = argv[0];
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. Call it once per option. Whatever follows is taken, even if it looks
        // like an option: "--scene --verbose" names a scene file "--verbose".
        auto value = [&](const char* name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string_view(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            // Reading goes on after this, so a wrong argument later in the line still ends in an
            // error instead of the help text.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            auto v = value("--frames");
            if (!v || !parseNumber(*v, options.frames) || options.frames < 0)
                return "--frames needs a number of frames";
        } else if (arg == "--seed") {
            auto v = value("--seed");
            if (!v || !parseSeed(*v, options.seed)) return "--seed needs a whole number from -2^63 to 2^64 - 1";
        } else if (arg == "--assets") {
            auto v = value("--assets");
            if (!v || v->empty()) return "--assets needs a folder";
            options.assetsDirectory = *v;
        } else if (arg == "--data-dir") {
            auto v = value("--data-dir");
            if (!v || v->empty()) return "--data-dir needs a folder";
            options.dataDirectory = *v;
        } else if (arg == "--scene") {
            auto v = value("--scene");
            if (!v || v->empty()) return "--scene needs a scene file";
            options.sceneFile = *v;
        } else if (arg == "--screenshot") {
            auto v = value("--screenshot");
            if (!v || v->empty()) return "--screenshot needs a file name";
            options.screenshotPath = *v;
        } else if (arg == "--window") {
            auto v = value("--window");
            if (!v || !parseWindowSize(*v, options.windowWidth, options.windowHeight))
                return "--window needs a size such as 960x540";
        } else if (arg == "--autoplay" || arg.rfind("--autoplay=", 0) == 0) {
            options.autoplay = true;
            // "--autoplay" is 10 characters long, so anything longer has its '=' at index 10 and
            // the time from index 11. The bare form leaves reactionSeconds as it was.
            if (arg.size() > 10) {
                std::string_view r = arg.substr(11);
                // The finite test is needed beside the range test: a NaN compares false with 0 and
                // would pass as not negative.
                if (!parseNumber(r, options.reactionSeconds) || !std::isfinite(options.reactionSeconds) ||
                    options.reactionSeconds < 0)
                    return "--autoplay=R needs a reaction time in seconds, 0 or more";
            }
        } else if (arg == "--autoplay-video") {
            // Turns the bot on by itself, so this option needs no --autoplay beside it.
            options.autoplay = true;
            options.watchVideo = true;
        } else if (arg == "--ads") {
            auto v = value("--ads");
            if (!v || v->empty()) return "--ads needs an advert script file";
            options.adsScript = *v;
        } else if (arg == "--probe-url") {
            auto v = value("--probe-url");
            if (!v || !(v->rfind("http://", 0) == 0 || v->rfind("https://", 0) == 0))
                return "--probe-url needs an http:// or https:// address";
            options.probeUrl = *v;
        } else if (arg == "--autoplay-powerups" || arg.rfind("--autoplay-powerups=", 0) == 0) {
            const std::string_view named = arg.size() > 19 ? arg.substr(20) : "";
            // The bare option is 19 characters long. Its length is tested, not whether the name is
            // empty, so "--autoplay-powerups=" with nothing after the '=' is refused instead of
            // meaning each in turn.
            if (arg.size() == 19)
                options.powerUps = BotPowerUps::InTurn;
            else if (named == "tornado")
                options.powerUps = BotPowerUps::Tornado;
            else if (named == "lightning")
                options.powerUps = BotPowerUps::Lightning;
            else if (named == "gorilla")
                options.powerUps = BotPowerUps::Gorilla;
            else
                return "--autoplay-powerups=P takes tornado, lightning or gorilla";
        } else if (arg == "--races") {
            auto v = value("--races");
            if (!v || !parseNumber(*v, options.races) || options.races < 1)
                return "--races needs a number of races, 1 or more";
            // Kept apart from the number, because "--races 1" asks for the default count and could
            // not be told from no option at all.
            options.racesGiven = true;
        } else if (arg == "--level") {
            auto v = value("--level");
            // Levels start at 1, which lets the checks after the loop take a level above 0 as a
            // sign that the option was given.
            if (!v || !parseNumber(*v, options.level) || options.level < 1)
                return "--level needs a level number, 1 or more";
        } else if (arg == "--analytics-url") {
            auto v = value("--analytics-url");
            if (!v || !(v->starts_with("http://") || v->starts_with("https://")))
                return "--analytics-url needs an http:// or https:// address";
            options.analyticsUrl = *v;
        } else if (arg == "--analytics-log") {
            options.analyticsLog = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--ping-address") {
            auto v = value("--ping-address");
            if (!v || v->empty()) return "--ping-address needs a host name or address";
            options.pingAddress = *v;
        } else if (arg == "--ghost") {
            options.ghost = true;
        } else if (arg == "--replay") {
            auto v = value("--replay");
            if (!v || v->empty()) return "--replay needs a replay file";
            options.replayFile = *v;
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    // Without the bot nobody counts races: the game would ignore the number.
    if (options.racesGiven && !options.autoplay) return "--races counts the bot's races: give --autoplay with it";
    // The checks on combinations wait until the whole line is read, so the order does not matter:
    // "--ghost --autoplay" passes just as "--autoplay --ghost" does. Since --autoplay-video also
    // sets autoplay, it satisfies them too.
    if (options.powerUps != BotPowerUps::None && !options.autoplay)
        return "--autoplay-powerups tells the bot what to press: give --autoplay with it";
    if (options.ghost && !options.autoplay) return "--ghost shows the bot its ghost: give --autoplay with it";
    // A replay brings its own race: the bot or a level would make another one.
    if (!options.replayFile.empty() && (options.autoplay || options.level > 0))
        return "--replay plays the recorded race's own inputs: give it without --autoplay or --level";
    // Only the bot's first race takes the level: a player's own progress is not rewritten.
    if (options.level > 0 && !options.autoplay) return "--level picks the bot's first race: give --autoplay with it";
    return std::nullopt;
}

}  // namespace app
