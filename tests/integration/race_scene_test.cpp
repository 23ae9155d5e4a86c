// The race scene loads as a whole: every reference resolves, the hub holds one racer per form
// for the player and each rival lane, and the catalogue lists the twenty levels.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/build_index.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"
#include "game/levels/level_catalogue_file.h"
#include "game/levels/levels_manager.h"
#include "game/levels/track_layout.h"
#include "game/race/ai_controller.h"
#include "game/race/form_buttons.h"
#include "game/race/game_manager.h"
#include "game/race/player_controller.h"

namespace {

// Loads the first scene of the build index into an empty world and inspects the resulting objects
// without running a frame, so each value checked is the one loading left behind. The checks go
// from the hub to its racer lists and form buttons, then to the level catalogue. ASSERT guards
// whatever later lines index or dereference, while EXPECT lets the remaining checks still report.
TEST(RaceScene, BuildIndexZeroIsTheRaceSceneAndItLoadsWithEveryPartWired) {
    engine::BuildIndex index = engine::BuildIndex::fromFile();
    ASSERT_GE(index.sceneCount(), 1);
    EXPECT_EQ(index.scenePath(0), "scenes/race.json");

    engine::World world;
    engine::SceneLoader loader(world);
    try {
        // A DataError here ends the test with its readable description, since nothing below makes
        // sense on a partly loaded world.
        loader.loadFile("scenes/race.json");
    } catch (const engine::DataError& e) {
        FAIL() << engine::describeDataError(e);
    }
    auto* hub = world.findObjectOfType<game::GameManager>(true);
    ASSERT_TRUE(hub);
    auto* buttons = hub->gameObject().getComponent<game::FormButtons>();
    ASSERT_TRUE(buttons);
    // The loop below indexes all four lists with one counter, so their sizes must be settled
    // first.
    ASSERT_EQ(hub->Playerlist.size(), 8u);
    ASSERT_EQ(hub->Lane1Ailist.size(), 8u);
    ASSERT_EQ(hub->Lane2Ailist.size(), 8u);
    ASSERT_EQ(buttons->gameplaybtn.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // List positions count from 0 but form values from 1: position 3 must hold the form with
        // value 4.
        auto expected = static_cast<game::VehicleType>(i + 1);
        ASSERT_TRUE(hub->Playerlist[i]);
        auto* player = hub->Playerlist[i]->getComponent<game::PlayerController>();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->VehicleType, expected);
        EXPECT_TRUE(player->Camtarget);
        EXPECT_TRUE(player->Playranimator);
        ASSERT_TRUE(hub->Lane1Ailist[i] && hub->Lane2Ailist[i]);
        EXPECT_EQ(hub->Lane1Ailist[i]->VehicleType, expected);
        EXPECT_EQ(hub->Lane2Ailist[i]->VehicleType, expected);
        EXPECT_EQ(hub->Lane1Ailist[i]->AINumber, 1);
        EXPECT_EQ(hub->Lane2Ailist[i]->AINumber, 2);
        // Each form button changes into its form and marks itself.
        ASSERT_TRUE(buttons->gameplaybtn[i]);
        const auto& clicks = buttons->gameplaybtn[i]->onClick;
        // Exactly two handlers, in this order: an extra or swapped one fails the checks below.
        ASSERT_EQ(clicks.size(), 2u);
        EXPECT_EQ(clicks[0].operation, "Transformation");
        // The button passes the list position, not the form value: the last button sends 7 for
        // form 8.
        EXPECT_EQ(clicks[0].intArgument, static_cast<int>(i));
        EXPECT_EQ(clicks[1].component, "FormButtons");
        EXPECT_EQ(clicks[1].operation, "Resetbtn");
        // Compared by address, so a button wired to mark a neighbour fails.
        EXPECT_EQ(clicks[1].objectArgument.get(), &buttons->gameplaybtn[i]->gameObject());
    }
    // The race starts in the form whose button a level marks as current (position 3).
    EXPECT_EQ(hub->DefultPlyer_index, 3);

    auto* catalogue = world.findObjectOfType<game::LevelsManager>(true);
    ASSERT_TRUE(catalogue);
    // The expected count comes from the catalogue file, so a level added there must also be in the
    // scene.
    ASSERT_EQ(catalogue->Levels.size(), game::readLevelCatalogue("levels/catalogue.json").levelFiles.size());
    for (auto& level : catalogue->Levels) {
        ASSERT_TRUE(level);
        EXPECT_FALSE(level->gameObject().activeSelf());
        EXPECT_TRUE(level->gameObject().getComponent<game::TrackLayout>());
    }
}

}  // namespace
