// Starts the window tests' display, writes its server's process id to the file named by the
// first argument, then aborts as a failing test does. Exit 77 (skip) when no server was started.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "tests/engine/window/virtual_display.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string& problem = engine::testing::virtualDisplayProblem();
    if (!problem.empty() || engine::testing::virtualDisplayServer() == 0) {
        std::cout << "no display server of our own: " << (problem.empty() ? "a display answers" : problem) << "\n";
        return 77;
    }
    std::ofstream(argv[1]) << engine::testing::virtualDisplayServer() << "\n";
    std::abort();
}
