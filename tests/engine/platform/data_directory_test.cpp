/*
 * Checks how the data directory path is chosen and created. The table test passes environment
 * values in as arguments, while the fixture tests go through the real process environment and a
 * process-wide override. That state outlives a single test, so the fixture points XDG_DATA_HOME at
 * a temporary folder and clears the override both before and after each test.
 */
#include "engine/platform/data_directory.h"

#include "tests/engine/platform/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// A null pointer stands for an unset variable, which the cases keep apart from an empty one. An
// expected nullopt means that no directory can be derived.
struct ResolveCase {
    const char* xdgDataHome;
    const char* home;
    std::optional<std::string> expected;
};

TEST(DataDirectory, ResolvesFromXdgDataHomeThenHome) {
    // Trailing slashes go before the name is appended, yet a bare "/" still counts as the root and
    // gives "/brannock". An empty or relative XDG value falls through to HOME, and a relative HOME
    // yields nothing.
    const ResolveCase cases[] = {
        {"/data/xdg", "/home/ana", "/data/xdg/brannock"},
        {"/data/xdg//", "/home/ana", "/data/xdg/brannock"},
        {nullptr, "/home/ana", "/home/ana/.local/share/brannock"},
        {nullptr, "/home/ana/", "/home/ana/.local/share/brannock"},
        {"", "/home/ana", "/home/ana/.local/share/brannock"},
        {"relative/xdg", "/home/ana", "/home/ana/.local/share/brannock"},
        {nullptr, "/", "/.local/share/brannock"},
        {"/", nullptr, "/brannock"},
        {nullptr, "relative-home", std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const auto& [xdg, home, expected] : cases) {
        EXPECT_EQ(engine::resolveDataDirectory(xdg, home), expected)
            << "XDG_DATA_HOME=" << (xdg ? xdg : "(unset)") << " HOME=" << (home ? home : "(unset)");
    }
}

// Sets XDG_DATA_HOME for one test and puts the old value and the override back afterwards.
class DataDirectoryEnvironment : public testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the setenv below may invalidate the pointer from getenv. If
        // the variable was unset, oldXdg_ stays empty and TearDown unsets it again instead of
        // leaving it as "".
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg_ = old;
        ::setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
        engine::overrideDataDirectory("");
    }
    void TearDown() override {
        engine::overrideDataDirectory("");
        if (oldXdg_) {
            ::setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

    platform_test::TemporaryFolder folder_;
    std::optional<std::string> oldXdg_;
};

TEST_F(DataDirectoryEnvironment, CreatesTheEnvironmentsDirectoryOnDemand) {
    std::string expected = folder_.path() + "/brannock";
    // Without this the directory could already exist, and the check after the call would prove
    // nothing about its creation.
    ASSERT_FALSE(std::filesystem::exists(expected));
    EXPECT_EQ(engine::dataDirectory(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST_F(DataDirectoryEnvironment, OverrideWinsWithoutTrailingSlashAndClears) {
    std::string chosen = folder_.path() + "/chosen/nested";
    engine::overrideDataDirectory(chosen + "//");
    EXPECT_EQ(engine::dataDirectory(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));

    engine::overrideDataDirectory("");
    EXPECT_EQ(engine::dataDirectory(), folder_.path() + "/brannock");
}

TEST_F(DataDirectoryEnvironment, UncreatableDirectoryStillReturnsItsPath) {
    // A regular file as the parent makes creation fail even for root, which missing permissions
    // would not. The temporary stream closes at the end of the statement, so the file is there
    // before the path is used.
    std::ofstream(folder_.file("plain-file")) << "not a folder";
    std::string impossible = folder_.file("plain-file") + "/data";
    engine::overrideDataDirectory(impossible);
    EXPECT_EQ(engine::dataDirectory(), impossible);
    EXPECT_FALSE(std::filesystem::exists(impossible));
}

}  // namespace
