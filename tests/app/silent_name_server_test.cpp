// The game executable with a name server that takes queries and never answers, as on a phone on
// a poor network: the probe and the analytics collector are named by host, and quitting waits
// for neither lookup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/engine/platform/loopback_server.h"
#include "tests/support/run_command.h"

namespace {

using namespace std::chrono_literals;

TEST(SilentNameServer, TheGameQuitsWithoutWaitingForItsLookups) {
    platform_test::SilentNameServer silent;
    const auto data = std::filesystem::temp_directory_path() / ("brannock-silent-dns-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const auto began = std::chrono::steady_clock::now();
    const test::CommandResult run = test::runCommand(
        "BRANNOCK_NAME_SERVERS=" + silent.address() + " " + BRANNOCK_GAME + " --headless --frames 60 --data-dir " +
        data.string() + " --probe-url http://probe.example.com/ --analytics-url http://collector.example.com/collect" +
        " --ping-address 127.0.0.1 2>&1");
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GE(silent.queries(), 1u) << "the game did not ask the test's name server";
    // The 60 frames keep pace with the clock while the probe waits (about 1 s); the exit itself
    // takes a few milliseconds. A resolver that must be waited for holds the exit for 10 s.
    EXPECT_LT(took, 5s) << run.output;
    std::filesystem::remove_all(data);
}

}  // namespace
