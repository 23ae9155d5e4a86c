/*
 * Checks what a replay folder keeps on disk: the latest few races, and a best run for a level.
 * Each test starts with an empty directory, hands encoded sample replays to the folder, and reads
 * them back through its listing, its best-run lookup or the files themselves. The rule for beating
 * the best is a free function, so it is tried on plain replays before any best file exists.
 */
#include "game/replay/replay_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/game/replay/replay_fixture.h"

namespace {
namespace fs = std::filesystem;

class ReplayFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's directory.
        data_ = fs::temp_directory_path() / ("replay-folder-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        fs::create_directories(data_);
    }
    void TearDown() override { fs::remove_all(data_); }
    fs::path data_;
};

TEST_F(ReplayFolderTest, KeepsTheLastHandfulOfRacesAndDropsTheOldest) {
    game::ReplayFolder folder(data_.string());
    std::vector<std::string> kept;
    // Two races more than the folder keeps, so two have to go. The newest file is number 7, which
    // puts the limit at 5 and leaves races 3 to 7.
    for (int race = 1; race <= game::kKeptRecentRaces + 2; ++race) {
        game::RaceReplay replay = test::sampleReplay(static_cast<float>(race));
        auto result = folder.keepRecent(game::encodeReplay(replay));
        ASSERT_FALSE(result.error) << result.error->message;
        kept.push_back(result.path);
    }
    const std::vector<std::string> recent = folder.recent();
    ASSERT_EQ(recent.size(), static_cast<size_t>(game::kKeptRecentRaces));
    EXPECT_EQ(recent.front(), kept[2]);  // races 1 and 2 went
    EXPECT_EQ(recent.back(), kept.back());
    EXPECT_EQ(fs::path(recent.back()).filename(), "race-000007.brr");
    auto newest = game::readReplayFile(recent.back());
    ASSERT_TRUE(std::holds_alternative<game::RaceReplay>(newest));
    EXPECT_FLOAT_EQ(std::get<game::RaceReplay>(newest).raceSeconds, 7);
    // Nothing is left half-written beside them.
    int files = 0;
    for (auto& entry : fs::directory_iterator(folder.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, game::kKeptRecentRaces);
}

TEST_F(ReplayFolderTest, TheBestRunIsTheQuickestWin) {
    const game::RaceReplay best = test::sampleReplay(40);
    struct Case {
        const char* name;
        game::RaceReplay run;
        const game::RaceReplay* against;
        bool beats;
    };
    game::RaceReplay slower = test::sampleReplay(41), quicker = test::sampleReplay(39),
                     lost = test::sampleReplay(30, false);
    // Both are wins in 20 seconds judged against no best at all, so only the missing finish or the
    // frame limit can turn them down.
    game::RaceReplay undecided = test::sampleReplay(20), cutShort = test::sampleReplay(20);
    undecided.finished = false;
    cutShort.frameLimit = true;
    // The comparison is strict: 39 seconds beats 40, but 40 against 40 keeps the run already held.
    const Case cases[] = {{"the first win", slower, nullptr, true}, {"quicker", quicker, &best, true},
                          {"slower", slower, &best, false},         {"as quick", best, &best, false},
                          {"lost", lost, nullptr, false},           {"undecided", undecided, nullptr, false},
                          {"cut short", cutShort, nullptr, false}};
    for (const Case& c : cases) EXPECT_EQ(game::beatsBest(c.run, c.against), c.beats) << c.name;

    game::ReplayFolder folder(data_.string());
    EXPECT_FALSE(folder.best(7));
    ASSERT_FALSE(folder.keepBest(7, game::encodeReplay(best)).error);
    ASSERT_TRUE(folder.best(7));
    EXPECT_EQ(*folder.best(7), best);
    EXPECT_EQ(fs::path(folder.bestPath(7)).filename(), "best-level-07.brr");
    // A damaged best file reads as none, so the next win replaces it.
    std::ofstream(folder.bestPath(7), std::ios::binary | std::ios::trunc) << "BRNKRPLY damaged";
    EXPECT_FALSE(folder.best(7));
}

}  // namespace
