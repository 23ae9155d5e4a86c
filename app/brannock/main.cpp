// The game executable: loads build index 0 (or --scene FILE) and runs it, in a window when there
// is a display, headless otherwise.
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/brannock/game_host.h"
#include "app/brannock/options.h"
#include "engine/core/asset_directory.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto error = app::parseOptions(argc, argv, options)) {
        std::cerr << "brannock: " << *error << " (see --help)\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        auto assets = engine::findAssetDirectory(options.assetsDirectory, app::executablePath(options.executable));
        std::cout << (assets.found.empty() ? assets.failure() : "assets folder: " + assets.found) << "\n";
        return 0;
    }
    return app::runGame(options);
}
