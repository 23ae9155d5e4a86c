// Gives window tests a display: the one in DISPLAY when it answers, otherwise an Xvfb server
// started for this test program on a free display number (and stopped at exit). Drawing uses
// Mesa's software renderer so results do not depend on the machine's GPU.
#pragma once

#include <string>

namespace engine::testing {

// Empty when a display is ready; otherwise why not (for GTEST_SKIP).
const std::string& virtualDisplayProblem();
// The process id of the Xvfb server started for this program, or 0 when none was.
int virtualDisplayServer();

}  // namespace engine::testing
