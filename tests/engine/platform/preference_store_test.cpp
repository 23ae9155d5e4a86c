/*
 * Checks a store of integer preferences that lives in memory and reaches its JSON file only
 * through write(). Most tests write with one store and load with a second one on the same path, so
 * that what they see came from disk. Others place damaged files or impossible targets at the path
 * and look at the return value, the error lines and what is left in the folder. Error lines arrive
 * through a sink that fills the fixture's list.
 */
#include "engine/platform/preference_store.h"

#include "tests/engine/platform/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace {

using engine::PreferenceStore;

// Binary mode keeps every byte, including NUL, so damaged contents can be compared exactly. A file
// that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class PreferenceStoreFile : public testing::Test {
protected:
    std::string path() const { return folder_.file(PreferenceStore::kFileName); }
    // The sink captures the fixture, so a store that uses it must not outlive the test.
    engine::ErrorSink collectErrors() {
        return [this](const std::string& line) { errors_.push_back(line); };
    }

    platform_test::TemporaryFolder folder_;
    std::vector<std::string> errors_;
};

TEST_F(PreferenceStoreFile, WrittenValuesComeBackForAnyKeyText) {
    // Keys are arbitrary text, so the list holds what JSON must escape (quotes, backslash, control
    // characters), an empty key, non-ASCII text and a key that looks like JSON itself. The values
    // include both ends of the 32-bit range.
    const std::vector<std::pair<std::string, std::int32_t>> values = {
        {"ADS_KEY", 0},
        {"userConsent", 1},
        {"", 7},
        {"with \"quotes\" and \\backslash", -1},
        {"line\nbreak\ttab", 42},
        {"{\"json\": [1, 2]}", 3},
        {"ünïcødé ключ", 5},
        {"lowest", std::numeric_limits<std::int32_t>::min()},
        {"highest", std::numeric_limits<std::int32_t>::max()},
    };
    PreferenceStore written(path(), collectErrors());
    for (const auto& [key, value] : values) written.setInt(key, value);
    ASSERT_TRUE(written.write());

    PreferenceStore reloaded(path(), collectErrors());
    ASSERT_TRUE(reloaded.load());
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(reloaded.hasKey(key)) << key;
        // The fallback 99 is none of the stored values, so a lost key cannot pass for a match.
        EXPECT_EQ(reloaded.getInt(key, 99), value) << key;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreFile, ValuesStayInMemoryUntilWritten) {
    PreferenceStore store(path());
    EXPECT_TRUE(store.load());  // no file yet: empty, not an error
    EXPECT_FALSE(store.hasKey("RATE_KEY"));
    EXPECT_EQ(store.getInt("RATE_KEY", 1), 1);

    store.setInt("RATE_KEY", 0);
    store.setInt("CP_Menu", 0);
    // A second store on the same path shows what is on disk, which is still nothing.
    PreferenceStore unwrittenView(path());
    unwrittenView.load();
    EXPECT_FALSE(unwrittenView.hasKey("RATE_KEY"));

    ASSERT_TRUE(store.write());
    // Deleting follows the same rule as setting: memory changes at once, the file only with the
    // next write.
    store.deleteKey("RATE_KEY");
    EXPECT_FALSE(store.hasKey("RATE_KEY"));
    EXPECT_TRUE(store.hasKey("CP_Menu"));
    ASSERT_TRUE(store.write());

    PreferenceStore reloaded(path());
    reloaded.load();
    EXPECT_FALSE(reloaded.hasKey("RATE_KEY"));
    // The fallback is 1 and the stored value 0, so a result of 0 proves that the key was read from
    // the file.
    EXPECT_EQ(reloaded.getInt("CP_Menu", 1), 0);

    reloaded.deleteAll();
    EXPECT_FALSE(reloaded.hasKey("CP_Menu"));
}

TEST_F(PreferenceStoreFile, DamagedFileGivesErrorLineEmptyValuesAndIsKept) {
    // The cases run from an empty file through broken JSON and wrong shapes to values that are not
    // 32-bit integers: 2147483648 is one above the highest and -2147483649 one below the lowest.
    // The last case gives its length, 11, because a plain literal would end at its leading NUL.
    const std::string cases[] = {
        "",
        "not json at all",
        "{\"preferences\": {\"ADS_KEY\": 0",
        "[1, 2, 3]",
        "{\"other\": {}}",
        "{\"preferences\": [\"ADS_KEY\"]}",
        "{\"preferences\": {\"ADS_KEY\": \"0\"}}",
        "{\"preferences\": {\"ADS_KEY\": 0.5}}",
        "{\"preferences\": {\"ADS_KEY\": 2147483648}}",
        "{\"preferences\": {\"ADS_KEY\": -2147483649}}",
        "{\"preferences\": {\"ADS_KEY\": null}}",
        std::string("\0\xff\xfe garbage", 11),
    };
    for (const std::string& contents : cases) {
        errors_.clear();
        // Removes the copy kept in the previous round, so the one compared below must come from
        // this round.
        std::filesystem::remove(path() + ".damaged");
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before load() reads them.
        std::ofstream(path(), std::ios::binary) << contents;

        PreferenceStore store(path(), collectErrors());
        // Set before loading to show that a failed load also drops values already in memory,
        // rather than mixing them with the file's.
        store.setInt("stale", 1);
        EXPECT_FALSE(store.load()) << contents;
        EXPECT_FALSE(store.hasKey("stale"));
        EXPECT_FALSE(store.hasKey("ADS_KEY"));
        ASSERT_EQ(errors_.size(), 1u) << contents;
        EXPECT_NE(errors_[0].find("is damaged"), std::string::npos) << errors_[0];
        EXPECT_EQ(readFile(path() + ".damaged"), contents);

        store.setInt("ADS_KEY", 0);
        EXPECT_TRUE(store.write());
        EXPECT_EQ(readFile(path() + ".damaged"), contents);  // the next write does not destroy it
    }
}

TEST_F(PreferenceStoreFile, RefusesKeysTheFileCannotHold) {
    PreferenceStore store(path(), collectErrors());
    // None of these is valid UTF-8: bytes that never occur in it, a lead byte without its
    // continuation, and an overlong form of a slash.
    for (const std::string& key : {std::string("\xff\xfe"), std::string("half \xc3"), std::string("\xc0\xaf")}) {
        errors_.clear();
        EXPECT_FALSE(store.setInt(key, 3));
        EXPECT_FALSE(store.hasKey(key));
        EXPECT_EQ(errors_.size(), 1u);
    }
    // A refused key leaves nothing behind that would make a later write fail.
    EXPECT_TRUE(store.setInt("fine", 1));
    EXPECT_TRUE(store.write());
}

TEST_F(PreferenceStoreFile, RepeatedWritesLeaveOnlyTheFile) {
    PreferenceStore store(path());
    for (int round = 0; round < 5; ++round) {
        store.setInt("round", round);
        ASSERT_TRUE(store.write());
    }
    // Comparing the whole folder catches leftover temporary files as well as a missing preference
    // file.
    EXPECT_EQ(folder_.entries(), std::set<std::string>{PreferenceStore::kFileName});
    PreferenceStore reloaded(path());
    reloaded.load();
    EXPECT_EQ(reloaded.getInt("round", -1), 4);
}

TEST_F(PreferenceStoreFile, FailedWriteReportsKeepsValuesAndLeavesNoTemporaryFile) {
    std::ofstream(folder_.file("plain-file")) << "x";
    // The child keeps the folder from being empty, so a plain remove cannot clear it out of the
    // file's way.
    std::filesystem::create_directories(folder_.file("occupied") + "/child");
    const std::string cases[] = {
        folder_.file("plain-file") + "/prefs.json",  // folder cannot exist
        folder_.file("occupied"),                    // a folder sits where the file goes
    };
    for (const std::string& target : cases) {
        errors_.clear();
        // Taken before the write, so the comparison at the end finds anything the failed attempt
        // left beside the target.
        auto before = folder_.entries();
        PreferenceStore store(target, collectErrors());
        store.setInt("ADS_KEY", 0);
        EXPECT_FALSE(store.write()) << target;
        ASSERT_EQ(errors_.size(), 1u) << target;
        EXPECT_NE(errors_[0].find("Cannot write preferences"), std::string::npos) << errors_[0];
        EXPECT_EQ(store.getInt("ADS_KEY", 1), 0);
        EXPECT_EQ(folder_.entries(), before) << target;
    }
}

}  // namespace
