/*
 * Checks that opening an address starts an external launcher program with the address as its last
 * argument. The fixture's launcher is a small shell script that writes its arguments to a file,
 * and the tests wait for that file, since the launcher runs in a separate process and
 * openAddress() does not wait for it. Other tests cover refused addresses, launchers that cannot
 * start and slow ones. Counting child processes through /proc shows whether finished launchers are
 * reaped.
 */
#include "engine/platform/system_handler.h"

#include "tests/engine/platform/temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Children of this process still running or not yet reaped, from /proc.
int childProcessCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Skips entries without a stat file and processes that ended while the folder was being
        // listed.
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...; the name may hold spaces, so read after the last ')'.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        int parent = 0;
        // For "812 (my app) S 640 ..." the text after the last bracket gives state S and parent
        // 640. A finished child that nobody has waited for is still listed here, so it counts too.
        if (fields >> state >> parent && parent == ::getpid()) ++count;
    }
    return count;
}

// Polls every 10 ms until the condition holds or the limit passes. The condition is tested before
// the clock, so one that already holds returns true at once.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::vector<std::string> readArguments(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> arguments;
    std::string argument;
    while (std::getline(file, argument, '\0')) arguments.push_back(argument);
    return arguments;
}

// A launcher script that records the arguments it was given, NUL-separated, in a file.
class RecordingLauncher : public testing::Test {
protected:
    void SetUp() override {
        script_ = folder_.file("record-arguments.sh");
        // The script takes its first argument as the output path and writes the others to a
        // ".partial" file. Renaming it at the end means that once the final file exists it is
        // complete, so a waiting test never reads half of it.
        std::ofstream(script_) << "#!/bin/sh\n"
                                  "out=\"$1\"; shift\n"
                                  "printf '%s\\0' \"$@\" > \"$out.partial\"\n"
                                  "mv \"$out.partial\" \"$out\"\n";
        ::chmod(script_.c_str(), 0700);
        // The launcher is a command with its leading arguments. The address follows them, so the
        // script sees the record path first and the address second.
        handler_.setLauncher({script_, record()});
    }
    std::string record() const { return folder_.file("arguments"); }
    engine::ErrorSink collectErrors() {
        return [this](const std::string& line) { errors_.push_back(line); };
    }

    platform_test::TemporaryFolder folder_;
    std::string script_;
    std::vector<std::string> errors_;
    // Declared last, so it is destroyed before the error list its sink writes to. Its launcher is
    // empty until SetUp() sets one.
    engine::SystemHandler handler_{{}, collectErrors()};
};

TEST_F(RecordingLauncher, AddressArrivesAsOneUntouchedArgument) {
    // No case should create this file. It appears only if a shell runs the text of an address as a
    // command.
    const std::string marker = folder_.file("injected");
    const std::string cases[] = {
        "https://store.example/app?id=7&ref=menu",
        "an address with  spaces ",
        "quotes \" and ' and \\",
        "https://x.example/;touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "| touch " + marker + " &",
        "*",
        "$HOME ~ %s",
    };
    for (const std::string& address : cases) {
        // The record of the previous address must go first, or the wait below would end at once on
        // old data.
        std::filesystem::remove(record());
        ASSERT_TRUE(handler_.openAddress(address)) << address;
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(record()); })) << address;
        // One element means the address was neither split at spaces nor expanded, as "*" or
        // "$HOME" would be by a shell.
        EXPECT_EQ(readArguments(record()), std::vector<std::string>{address});
        EXPECT_FALSE(std::filesystem::exists(marker)) << address;
    }
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(waitFor([] { return childProcessCount() == 0; })) << "a launcher was left unreaped";
}

TEST_F(RecordingLauncher, RefusesAddressesALauncherCouldMisread) {
    // A leading dash could be read as an option, and line breaks or a NUL could cut the address
    // short. The last case gives its length, 10, to keep the text after the NUL.
    const std::string cases[] = {
        "", "-", "--help", "-v https://x.example", "line\nbreak", "carriage\rreturn", std::string("nul\0inside", 10)};
    for (const std::string& address : cases) {
        errors_.clear();
        EXPECT_FALSE(handler_.openAddress(address)) << address;
        ASSERT_EQ(errors_.size(), 1u) << address;
        EXPECT_NE(errors_[0].find("Cannot open address"), std::string::npos) << errors_[0];
    }
    // A launcher runs on its own time, so a wrongly started one gets a moment to leave its record
    // before the check.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(record()));
}

TEST_F(RecordingLauncher, ReportsALauncherThatCannotStart) {
    // No command at all, an empty program name, and a path where no file exists. Each must give
    // false and one error line.
    const std::vector<std::vector<std::string>> launchers = {{}, {""}, {folder_.file("no-such-launcher")}};
    for (const auto& launcher : launchers) {
        errors_.clear();
        handler_.setLauncher(launcher);
        EXPECT_FALSE(handler_.openAddress("https://x.example/"));
        EXPECT_EQ(errors_.size(), 1u);
    }
}

TEST_F(RecordingLauncher, ReturnsWithoutWaitingForTheLauncher) {
    std::string slow = folder_.file("slow.sh");
    std::ofstream(slow) << "#!/bin/sh\nsleep 2\n";
    ::chmod(slow.c_str(), 0700);
    handler_.setLauncher({slow});
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(handler_.openAddress("https://x.example/"));
    // The script sleeps for 2 seconds, so returning within 1 second shows that the call did not
    // wait for it to end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    // The default limit of 5 seconds leaves room for the rest of the sleep.
    EXPECT_TRUE(waitFor([] { return childProcessCount() == 0; })) << "the slow launcher was left unreaped";
}

}  // namespace
