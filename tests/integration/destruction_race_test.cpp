// A race won by tearing the level's building down: the bot presses a power-up once the building
// is in view, the destruction goal completes the level before the finish, and the save file holds
// the next level.
#include <gtest/gtest.h>

#include "game/data/save_file.h"
#include "game/race/building_collapse.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "tests/integration/headless_game.h"

namespace {

using integration::HeadlessGame;
using PowerUps = app::AutoplayBot::PowerUps;

TEST(DestructionRace, EachPowerUpCompletesLevelFourByDestructionAndTheSaveHoldsLevelFive) {
    struct Case {
        PowerUps powerUp;
        const char* scene;
    };
    for (Case c : {Case{PowerUps::Tornado, "Tornado"}, Case{PowerUps::Lightning, "Lightning"},
                   Case{PowerUps::Gorilla, "Gorilla"}}) {
        SCOPED_TRACE(c.scene);
        HeadlessGame game(0.3f, 4, c.powerUp);
        auto report = game.raceOnce();
        ASSERT_TRUE(report) << "no race result";
        EXPECT_EQ(report->powerUpPressed, c.scene) << app::describe(*report);
        EXPECT_TRUE(report->byDestruction) << app::describe(*report);
        EXPECT_TRUE(report->won) << app::describe(*report);
        EXPECT_GE(report->destroyedPercent, game::MConstants::PERCENTAGE_TO_WIN) << app::describe(*report);
        // Well short of the finish, which the bot reaches in about 40 s on this level.
        EXPECT_LT(report->raceSeconds, 30) << app::describe(*report);
        EXPECT_EQ(report->levelRaced, 4);

        const game::SaveFileLoad saved = game::loadSaveFile(game::saveFilePath(game.dataDirectory().string()));
        ASSERT_EQ(saved.status, game::SaveFileLoad::Status::Loaded) << saved.error;
        EXPECT_EQ(saved.record.UnlimitedLevel, 5);
        EXPECT_EQ(saved.record.currentSelectLevel, 5);
        // The next level is set up in place with a building of its own, and nothing counted yet.
        EXPECT_EQ(game::MConstants::CurrentLevelNumber, 5);
        EXPECT_TRUE(game::BuildingCollapse::Instance);
        ASSERT_TRUE(game::HudMenuManager::Instance);
        EXPECT_EQ(game::HudMenuManager::Instance->CurrentObjectsFractured, 0);
        EXPECT_FALSE(game::HudMenuManager::Instance->goalReached());
    }
}

}  // namespace
