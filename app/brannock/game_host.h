// Builds the world with its systems and runs the first scene.
#pragma once

#include <string>

#include "app/brannock/options.h"

namespace app {

// Returns the process exit code: 0 for a clean run, 2 when the designer data is refused, 1 when
// the game stopped because it could not go on (a level that could not be built) or the bot did
// not finish its races.
int runGame(const Options& options);

// The running executable's own path (symbolic links and a relative argv[0] resolved).
std::string executablePath(const std::string& argv0);

}  // namespace app
