// The game in a browser page: the page address's query holds the options
// ("?autoplay=0.3&races=2&seed=7&level=3"), and the data directory is the page's persistent
// storage unless the query names another. Errors go to the console, as a terminal's would.
#include <emscripten/emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/brannock/game_host.h"
#include "app/brannock/options.h"
#include "engine/platform/web/persistent_storage.h"

int main() {
    std::string query = emscripten_run_script_string("window.location.search");
    std::vector<std::string> arguments = app::argumentsFromQuery(query);
    std::vector<char*> argv{const_cast<char*>("brannock")};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    app::Options options;
    if (auto error = app::parseOptions(static_cast<int>(argv.size()) - 1, argv.data(), options)) {
        std::cerr << "brannock: " << *error << " (see --help)\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    if (options.dataDirectory.empty()) options.dataDirectory = engine::kPersistentDataDirectory;
    // A page may only read answers from its own site (or sites that allow it), so the start-up
    // probe asks the page's own address unless the query names another.
    if (options.probeUrl.empty())
        options.probeUrl = std::string(emscripten_run_script_string("window.location.origin")) + "/";
    // The connectivity diagnostics ping the page's own site too: a page served from a phone's
    // local network reaches no other address without the player knowing.
    if (options.pingAddress.empty()) options.pingAddress = emscripten_run_script_string("window.location.host");
    return app::runGame(options);
}
