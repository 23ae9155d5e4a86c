// Finding the assets folder: the folder given, BRANNOCK_ASSETS, beside the executable, then the
// source tree; the folders searched are listed when none holds build_index.json.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/asset_directory.h"
#include "engine/core/field_codec.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test a temporary root with an empty bin/brannock standing as the executable, and no
// BRANNOCK_ASSETS in the environment. Tests then add assets folders around it with assetsAt and
// pass exe() to the search.
class AssetSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string before unsetenv, because the pointer from getenv may
        // not stay valid once the environment changes.
        if (const char* env = std::getenv("BRANNOCK_ASSETS")) savedEnv_ = env;
        unsetenv("BRANNOCK_ASSETS");
        // The process id keeps test processes running at the same time out of each other's
        // folders; anything left under the same name is removed first.
        root_ = fs::temp_directory_path() / ("brannock-assets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        std::ofstream(root_ / "bin" / "brannock") << "";
    }
    void TearDown() override {
        if (savedEnv_) setenv("BRANNOCK_ASSETS", savedEnv_->c_str(), 1);
        fs::remove_all(root_);
    }
    // An assets folder at `relative` under the temporary root.
    std::string assetsAt(const std::string& relative) {
        fs::create_directories(root_ / relative);
        std::ofstream(root_ / relative / "build_index.json") << "{\"scenes\": [\"scenes/race.json\"]}";
        // The path is normalised because the tests compare it as text with what the search
        // returns.
        return (root_ / relative).lexically_normal().string();
    }
    std::string exe() const { return (root_ / "bin" / "brannock").string(); }

    fs::path root_;
    // Empty when the variable was not set at all, which differs from being set to an empty string.
    std::optional<std::string> savedEnv_;
};

TEST_F(AssetSearchTest, InstalledLayoutBesideTheExecutableIsFound) {
    std::string installed = assetsAt("share/brannock/assets");
    EXPECT_EQ(findAssetDirectory("", exe()).found, installed);
    // A folder right beside the executable comes first.
    std::string beside = assetsAt("bin/assets");
    EXPECT_EQ(findAssetDirectory("", exe()).found, beside);
}

TEST_F(AssetSearchTest, GivenFolderAndEnvironmentComeFirstAndAreNotSecondGuessed) {
    // This folder would be found beside the executable, so the checks below show that the other
    // choices beat it and that a wrong choice does not fall back to it.
    assetsAt("share/brannock/assets");
    std::string given = assetsAt("given");
    std::string fromEnv = assetsAt("env");
    setenv("BRANNOCK_ASSETS", fromEnv.c_str(), 1);
    // The variable is already set here, so this also shows that the given folder beats the
    // environment.
    EXPECT_EQ(findAssetDirectory(given, exe()).found, given);
    EXPECT_EQ(findAssetDirectory("", exe()).found, fromEnv);

    // A wrong choice is reported with the folder looked in, not replaced by another folder.
    const std::string wrong = (root_ / "nothing-here").string();
    AssetSearch search = findAssetDirectory(wrong, exe());
    EXPECT_EQ(search.found, "");
    EXPECT_EQ(search.failure(), "no assets folder (one holding build_index.json) found; looked in: " + wrong);
    setenv("BRANNOCK_ASSETS", wrong.c_str(), 1);
    EXPECT_EQ(findAssetDirectory("", exe()).failure(),
              "no assets folder (one holding build_index.json) found; looked in: " + wrong);
}

TEST_F(AssetSearchTest, WithNothingBesideTheExecutableTheSourceTreeIsUsedAndEveryFolderListed) {
    AssetSearch search = findAssetDirectory("", exe());
    EXPECT_EQ(search.found, fs::path(BRANNOCK_ASSETS_DIR).lexically_normal().string());
    // Stops the test before the entries are indexed if the list has another length.
    ASSERT_EQ(search.searched.size(), 3u);
    EXPECT_EQ(search.searched[0], (root_ / "bin" / "assets").string());
    EXPECT_EQ(search.searched[1], (root_ / "share" / "brannock" / "assets").string());
}

TEST_F(AssetSearchTest, ReadingAFolderSaysItIsAFolder) {
    std::string folder = assetsAt("a-folder");
    try {
        readAssetText(folder);
        // Reached only if no exception was thrown; without it the test would pass when the folder
        // was read.
        ADD_FAILURE() << "read a folder";
    } catch (const DataError& e) {
        EXPECT_EQ(e.where(), folder);
        EXPECT_EQ(std::string(e.what()), "is a folder, not a file");
    }
}

}  // namespace
}  // namespace engine
