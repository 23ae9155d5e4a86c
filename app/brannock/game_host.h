// Builds the world with its systems and runs the first scene.
#pragma once

#include "app/brannock/options.h"

namespace app {

// Returns the process exit code: 0 for a clean run, 2 when the designer data is refused.
int runGame(const Options& options);

}  // namespace app
