// A whole race played by the bot from an empty data directory, and what it leaves behind: a won
// level advances the level numbers and the balance in the save file and sets the next level up
// in place; a lost level changes neither level number.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/data/save_file.h"
#include "game/levels/level.h"
#include "game/levels/levels_manager.h"
#include "game/race/ai_controller.h"
#include "game/race/game_manager.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "tests/integration/headless_game.h"

namespace {

using integration::HeadlessGame;

game::SaveFileLoad savedRecord(const HeadlessGame& game) {
    return game::loadSaveFile(game::saveFilePath(game.dataDirectory().string()));
}

// Standing on the point: the same spot across the track, settled onto the road at most a little.
void expectStandsOn(const engine::Component* racer, const engine::Handle<engine::GameObject>& point, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(racer);
    ASSERT_TRUE(point);
    engine::Vector3 at = racer->transform().position();
    engine::Vector3 spot = point->transform().position();
    EXPECT_NEAR(at.x, spot.x, 0.05f);
    EXPECT_NEAR(at.z, spot.z, 0.05f);
    EXPECT_NEAR(at.y, spot.y, 1.0f);
}

TEST(RaceProgress, WinningLevelOneSavesLevelTwoAndTheRewardAndSetsLevelTwoUpInPlace) {
    HeadlessGame game(0.3f);
    engine::Handle<game::GameManager> hub = game::GameManager::Instance;
    ASSERT_TRUE(hub);
    game::PlayerDataSerializeable* record = game.record();
    ASSERT_TRUE(record);
    const int balanceBefore = record->TotalCoin;
    const game::SaveFileLoad fresh = savedRecord(game);
    ASSERT_EQ(fresh.status, game::SaveFileLoad::Status::Loaded) << fresh.error;
    EXPECT_EQ(fresh.record.UnlimitedLevel, 1);

    auto report = game.raceOnce();
    ASSERT_TRUE(report) << "no race result";
    EXPECT_TRUE(report->won) << app::describe(*report);
    EXPECT_EQ(report->levelRaced, 1);
    EXPECT_EQ(report->levelShown, 1);
    EXPECT_GT(report->balance, balanceBefore);

    const game::SaveFileLoad saved = savedRecord(game);
    ASSERT_EQ(saved.status, game::SaveFileLoad::Status::Loaded) << saved.error;
    EXPECT_EQ(saved.record.UnlimitedLevel, 2);
    EXPECT_EQ(saved.record.currentSelectLevel, 2);
    EXPECT_EQ(saved.record.TotalCoin, report->balance);

    // The next race is set up without a scene reload: wait for level 2 to be switched on, then
    // for the rivals to be put back on their spawn points.
    auto* catalogue = game::LevelsManager::instance.get();
    ASSERT_TRUE(catalogue);
    ASSERT_GE(catalogue->Levels.size(), 2u);
    auto levelTwoSetUp = [&] {
        return game::MConstants::CurrentLevelNumber == 2 && catalogue->Levels[1] &&
               catalogue->Levels[1]->gameObject().activeSelf();
    };
    ASSERT_TRUE(game.world().runUntil(levelTwoSetUp, 10.0)) << "level 2 was not set up";
    game.world().runSeconds(0.5);

    EXPECT_TRUE(hub) << "the hub was destroyed: the scene was reloaded";
    EXPECT_EQ(hub.get(), game::GameManager::Instance.get());
    ASSERT_TRUE(catalogue->Levels[0]);
    EXPECT_FALSE(catalogue->Levels[0]->gameObject().activeSelf());
    game::Level* level = catalogue->Levels[1].get();
    ASSERT_EQ(game::currentLevel(), level);
    expectStandsOn(game::MConstants::CurrentSelectedPlayer.get(), level->spawnPoint, "player");
    expectStandsOn(game::MConstants::Ai1.get(), level->Lane1Aispwnpoint, "lane 1 rival");
    expectStandsOn(game::MConstants::Ai2.get(), level->Lane2Aispwnpoint, "lane 2 rival");
    EXPECT_FALSE(game::MConstants::CurrentSelectedPlayer->Ismove) << "the racer should wait for the start";
    // The progress bars start the new race empty, the rivals' too, not where the last race left them.
    game::HudMenuManager* hud = game::HudMenuManager::Instance.get();
    ASSERT_TRUE(hud && hud->UserPosition && hud->AI1Position && hud->AI2Position);
    EXPECT_EQ(hud->UserPosition->value(), 0);
    EXPECT_EQ(hud->AI1Position->value(), 0);
    EXPECT_EQ(hud->AI2Position->value(), 0);
}

// The level comes from the save record, as for a player who has got this far.
TEST(RaceProgress, LosingAHardLevelKeepsItsLevelNumbersInMemoryAndInTheSaveFile) {
    constexpr int kLevel = 14;
    HeadlessGame game(2.5f, kLevel);
    auto report = game.raceOnce(200);
    ASSERT_TRUE(report) << "no race result";
    EXPECT_FALSE(report->won) << app::describe(*report);
    EXPECT_EQ(report->levelRaced, kLevel);
    EXPECT_EQ(report->levelShown, kLevel);

    game::PlayerDataSerializeable* record = game.record();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->UnlimitedLevel, kLevel);
    EXPECT_EQ(record->currentSelectLevel, kLevel);
    const game::SaveFileLoad saved = savedRecord(game);
    ASSERT_EQ(saved.status, game::SaveFileLoad::Status::Loaded) << saved.error;
    EXPECT_EQ(saved.record.UnlimitedLevel, kLevel);
    EXPECT_EQ(saved.record.currentSelectLevel, kLevel);
    EXPECT_EQ(saved.record.TotalCoin, report->balance);
}

}  // namespace
