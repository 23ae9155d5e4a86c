// Components the race scene carries for the player to meet: the how-to-play panel and its
// button, the flashing START caption, the result screen's flash and payout counters, the
// out-of-cash pop-up, the water sections' lifting volume and the notice that progress is not
// being saved.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/data/store/player_data_controller.h"
#include "game/levels/levels_manager.h"
#include "game/powerups/king_kong_controller.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/race/water_safing.h"
#include "game/shared/menu_names.h"
#include "game/ui/out_of_cash_menu.h"
#include "tests/integration/race_scene_world.h"

namespace {

using integration::child;

class SceneComponents : public integration::RaceSceneWorld {
protected:
    // The canvas is reached as the parent of the first menu, so that menu must stay a direct child
    // of it.
    engine::GameObject* canvas() { return &hub().menusList[0]->transform().parent()->gameObject(); }
    ::testing::AssertionResult tap(engine::GameObject* object) { return integration::tap(world_, object); }
    // A missing object or label gives a marker text instead of a null access, so a comparison
    // fails with a readable message.
    static std::string textOf(engine::GameObject* object) {
        auto* label = object ? object->getComponent<engine::Label>() : nullptr;
        return label ? label->text : "<no label>";
    }
};

TEST_F(SceneComponents, HowToPlayOpensFromItsButtonPausingTheRaceAndClosesResumingIt) {
    engine::GameObject* race = hub().menusList[0].get();
    engine::GameObject* panel = child(race, {"HowToPlayPanel"});
    ASSERT_TRUE(panel);
    // The panel has to start closed, or its being open after the tap would prove nothing.
    ASSERT_FALSE(panel->activeSelf());
    ASSERT_TRUE(tap(child(race, {"MenuControls", "MenuRow", "HowToPlayButton"})));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(world_.time().timeScale(), 0) << "nothing moves while the player reads";
    // This tap happens while the time scale is 0, so the panel's controls must keep answering when
    // game time stands still.
    ASSERT_TRUE(tap(child(panel, {"CloseButton"})));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(world_.time().timeScale(), 1);
}

// START draws the eye by swelling and settling, never by hiding its caption: the call to action
// is readable on every frame.
TEST_F(SceneComponents, TheStartControlPulsesWithItsCaptionAlwaysShown) {
    engine::GameObject* start = child(hub().menusList[0].get(), {"InstructionPanel", "StartButton"});
    engine::GameObject* caption = child(start, {"Caption"});
    ASSERT_TRUE(start && caption);
    auto* label = caption->getComponent<engine::Label>();
    ASSERT_TRUE(label);
    // Both start outside the range the scale moves in, so the first frame replaces them.
    float smallest = 10, largest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        world_.runFrame();
        EXPECT_TRUE(label->isActiveAndEnabled() && label->text == "START") << "frame " << frame;
        const float scale = start->transform().localScale().x;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
    }
    // Within the 90 frames the scale must come down near its rest size of 1 and also rise past
    // 1.05; a control that stays at one size fails one of the two checks.
    EXPECT_LT(smallest, 1.02f);
    EXPECT_GT(largest, 1.05f);
    // The swell peaks at 1.08; the small extra allows for float rounding.
    EXPECT_LE(largest, 1.08f + 1e-4f);
}

TEST_F(SceneComponents, TheResultScreenFlashesAsItOpensAndAPayoutRollsTheCoinsWonAndTheBalance) {
    // Read before the result screen opens, so the last check measures what the payout adds,
    // whatever the player already had.
    const int balance = game::PlayerDataController::Instance->playerData->TotalCoin;
    hub().showMenu(game::MenuNames::GAME_OVER);
    engine::GameObject* result = hub().menusList[1].get();
    engine::GameObject* flash = child(result, {"Flash"});
    ASSERT_TRUE(flash);
    world_.runFrame();
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(textOf(child(result, {"CoinsWon", "Value"})), "0") << "nothing is won before a choice";
    // Only the leading character is compared, so the test does not depend on which multiplier is
    // showing at that moment.
    EXPECT_EQ(textOf(child(result, {"WatchVideo", "Multiplier"})).substr(0, 1), "x");
    world_.runSeconds(0.7);
    EXPECT_FALSE(flash->activeSelf()) << "three flashes, then hidden";

    ASSERT_TRUE(tap(child(result, {"NoThanks"})));
    world_.runSeconds(1.0);  // the amount won rolls up from the payout's start, to be read while it shows
    EXPECT_EQ(textOf(child(result, {"CoinsWon", "Value"})), "100");
    // Together with the second above this makes 2.7 s after the tap, late enough for the balance
    // to have rolled on and still before the screen is left.
    world_.runSeconds(1.7);  // the screen is left at 3 s
    // Makes sure the texts below are read from a screen that is still open.
    ASSERT_TRUE(result->activeSelf());
    EXPECT_EQ(textOf(child(result, {"CoinsWon", "Value"})), "100");
    EXPECT_EQ(textOf(child(result, {"Balance", "Value"})), std::to_string(balance + 100));
}

// The gorilla roars and stomps with sounds of its own, not the race's loss sound or engine hum.
TEST_F(SceneComponents, TheGorillaHasSoundsOfItsOwn) {
    auto* gorilla = world_.findObjectOfType<game::KingKongController>(true);
    ASSERT_TRUE(gorilla);
    ASSERT_TRUE(gorilla->initalSound && gorilla->runningSound);
    // Gathers the asset paths the gorilla must not share: the loss and win sounds, then the clip
    // of each form that has an audio source. Empty slots, and forms without a source or a clip,
    // are skipped.
    std::vector<std::string> raceSounds = {hub().LooseSounds->assetPath(), hub().WinSounds->assetPath()};
    for (auto& form : hub().Playerlist)
        if (auto* hum = form ? form->getComponent<engine::AudioSource>() : nullptr; hum && hum->clip)
            raceSounds.push_back(hum->clip->assetPath());
    for (const auto& sound : {gorilla->initalSound, gorilla->runningSound}) {
        SCOPED_TRACE(sound->assetPath());
        EXPECT_GT(sound->length(), 0.5);
        // Sounds are compared by asset path and not by pointer, so two clips loaded from the same
        // asset count as the same sound.
        for (const std::string& other : raceSounds) EXPECT_NE(sound->assetPath(), other);
    }
    // The loop compares each sound only with the race's, so the gorilla's own two are compared
    // with each other here.
    EXPECT_NE(gorilla->initalSound->assetPath(), gorilla->runningSound->assetPath());
}

TEST_F(SceneComponents, TheNotEnoughCoinsPopUpIsTheOutOfCashMenu) {
    // The enumerator's value doubles as the pop-up's index in the sub-menu list, so the order of
    // the two must stay in step.
    const auto slot = static_cast<size_t>(game::SubMenuNames::NOT_ENOUGH_STARS);
    hub().showSubMenu(game::SubMenuNames::NOT_ENOUGH_STARS);
    world_.runFrame();
    auto* menu = hub().subMenusList[slot]->getComponent<game::OutOfCashMenu>();
    ASSERT_TRUE(menu);
    // The menu must hold the very record the player data controller holds, not merely one with
    // equal values.
    EXPECT_EQ(menu->record(), game::PlayerDataController::Instance->playerData);
}

// Switches on each level of the catalogue in turn, lets a frame build its track, and checks the
// volumes found before switching it off again.
TEST_F(SceneComponents, EveryWaterSectionCarriesALiftingVolume) {
    auto* catalogue = game::LevelsManager::instance.get();
    ASSERT_TRUE(catalogue);
    size_t volumes = 0;
    for (auto& level : catalogue->Levels) {
        level->gameObject().setActive(true);  // the track is built when the level is first on
        world_.runFrame();
        for (game::WaterSafing* volume : world_.findObjectsOfType<game::WaterSafing>()) {
            ++volumes;
            auto* box = volume->gameObject().getComponent<engine::BoxCollider>();
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isTrigger());
            EXPECT_GT(volume->power, 0);
            EXPECT_EQ(volume->transform().parent()->gameObject().name(), "Water");
        }
        // Switched off before the next level comes on, so no level already visited stays on during
        // the next search.
        level->gameObject().setActive(false);
    }
    // The total runs over all levels: a level without water is fine, but with no volume anywhere
    // the checks in the loop would never have run, and this catches that.
    EXPECT_GT(volumes, 0u);
}

TEST_F(SceneComponents, TheNoticeSaysProgressIsNotSavedFromTheFirstFailedSave) {
    engine::GameObject* notice = child(canvas(), {"SaveNotice"});
    ASSERT_TRUE(notice);
    world_.runFrame();
    // The notice must be hidden while no save has failed, otherwise seeing it later would show
    // nothing.
    EXPECT_FALSE(notice->activeSelf());
    const std::string savePath = game::PlayerDataController::Instance->saveFilePath();
    // The file has to go first, because a directory cannot be created where a file of that name
    // exists. Removing a file that is not there does no harm.
    std::filesystem::remove(savePath);
    std::filesystem::create_directory(savePath);  // the next save cannot replace it
    game::PlayerDataController::Instance->Save();
    // The notice is given one frame after the failed save to appear.
    world_.runFrame();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(textOf(child(notice, {"Text"})), "Progress is not being saved");
}

}  // namespace
