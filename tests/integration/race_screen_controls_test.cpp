// The race screen's controls as a keyboard player meets them: a dialog holds the screen over the
// menu, the side controls answer their keys, and a race the rivals have finished offers a retry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/brannock/autoplay_bot.h"
#include "engine/core/world.h"
#include "engine/render/input_state.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/race/game_manager.h"
#include "game/race/homing.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/shared/menu_names.h"
#include "game/shared/share_channel.h"
#include "game/ui/sound_and_quality.h"
#include "tests/integration/race_scene_world.h"

namespace {

using integration::child;
using integration::kScreen;
using integration::RaceSceneWorld;

class RaceScreenControls : public RaceSceneWorld {
protected:
    void key(int code) {
        engine::UiSystem::of(world_).keyDown(code);
        world_.runFrames(2);
    }
    void pressAt(engine::Vector2 at) {
        auto& ui = engine::UiSystem::of(world_);
        ui.pointerDown(at, kScreen);
        ui.pointerUp(at, kScreen);
        world_.runFrames(2);
    }
    engine::GameObject* raceScreen() { return hub().menusList[0].get(); }
    bool shown(engine::GameObject* object) { return object && object->activeInHierarchy(); }
};

// The how-to-play dialog lies above START; a press on START's place lands on the dialog's
// backdrop, Enter answers the dialog and not the menu, and only once it is closed do START's
// keys and presses reach the race.
TEST_F(RaceScreenControls, ADialogOverTheMenuKeepsTapsAndKeysFromStartingTheRace) {
    engine::GameObject* start = child(raceScreen(), {"InstructionPanel", "StartButton"});
    ASSERT_TRUE(shown(start));
    const engine::Vector2 startAt = engine::layoutOf(*start, kScreen).rect.center();

    key('h');
    ASSERT_TRUE(shown(hub().HowToplay.get()));
    EXPECT_NE(engine::UiSystem::of(world_).widgetAt(world_, startAt, kScreen), start);
    pressAt(startAt);
    key('1');  // the boat's key, under the dialog
    EXPECT_FALSE(hub().raceStarted()) << "a press meant for the dialog started the race";
    EXPECT_EQ(game::MConstants::CurrentSelectedPlayer->VehicleType, game::VehicleType::Car);

    key(engine::kKeyReturn);
    EXPECT_FALSE(shown(hub().HowToplay.get())) << "Enter presses the dialog's button";
    EXPECT_FALSE(hub().raceStarted());

    // The store holds the screen the same way, and its number keys pick its items.
    key('s');
    ASSERT_TRUE(hub().subMenuVisible());
    key(engine::kKeySpace);
    key('1');
    EXPECT_EQ(hub().currentSubMenu, game::SubMenuNames::CONVERT_TO_TORNADO);
    key(engine::kKeyEscape);
    EXPECT_FALSE(hub().subMenuVisible());
    EXPECT_FALSE(hub().raceStarted());

    key(engine::kKeyReturn);
    EXPECT_TRUE(hub().raceStarted());
}

// Each side control is on the race screen and answers its key; Escape closes what opened.
TEST_F(RaceScreenControls, TheSideControlsAnswerTheirKeys) {
    struct Case {
        int key;
        std::string control;  // under the race screen
        std::function<bool()> opened;
        bool closes = true;  // with Escape
    };
    game::ShareChannel::clear();
    const std::vector<Case> cases{
        {'h', "HowToPlayButton", [&] { return shown(hub().HowToplay.get()); }},
        {'o', "SettingsButton",
         [&] { return hub().subMenuVisible() && hub().currentSubMenu == game::SubMenuNames::SETTING; }},
        {'s', "StoreButton",
         [&] { return hub().subMenuVisible() && hub().currentSubMenu == game::SubMenuNames::STORE; }},
        {'p', "SideControls/ShareButton", [&] { return game::ShareChannel::offered().size() == 1; }, false},
        {'q', "SideControls/ExitButton", [&] { return world_.quitRequested(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        std::vector<std::string> path;
        for (size_t from = 0, slash;; from = slash + 1) {
            slash = c.control.find('/', from);
            path.push_back(c.control.substr(from, slash - from));
            if (slash == std::string::npos) break;
        }
        EXPECT_TRUE(shown(child(raceScreen(), path)));
        EXPECT_FALSE(c.opened());
        key(c.key);
        EXPECT_TRUE(c.opened());
        if (!c.closes) continue;
        key(engine::kKeyEscape);
        EXPECT_FALSE(c.opened());
        EXPECT_FALSE(hub().subMenuVisible());
        EXPECT_EQ(world_.time().timeScale(), 1) << "the game stays paused";
    }
    EXPECT_TRUE(shown(child(raceScreen(), {"SideControls", "RateButton"})));
}

// Every setting answers a key while the settings are open, and the race screen's keys that share
// those letters (S the store, Q exit) stay quiet under the dialog.
TEST_F(RaceScreenControls, TheSettingsAnswerTheirKeysAndKeepTheSameLettersFromTheScreenBelow) {
    key('o');
    ASSERT_EQ(hub().currentSubMenu, game::SubMenuNames::SETTING);
    const bool soundOn = record().isSoundOn, high = record().isHighQuality;
    const float sensitivity = record().SensivityValue;

    key('s');
    EXPECT_EQ(savedRecord().isSoundOn, !soundOn);
    key('q');
    world_.runFrames(12);  // the quality notice stays a tenth of a second
    EXPECT_EQ(savedRecord().isHighQuality, !high);
    EXPECT_EQ(engine::QualitySettings::qualityLevel(), high ? game::kLowQualityLevel : game::kHighQualityLevel);
    key('a');
    EXPECT_NEAR(record().SensivityValue, sensitivity - 0.1f, 1e-4);
    key('d');
    key('d');
    EXPECT_NEAR(record().SensivityValue, sensitivity + 0.1f, 1e-4);

    EXPECT_FALSE(world_.quitRequested()) << "Q under the settings closed the game";
    EXPECT_EQ(hub().currentSubMenu, game::SubMenuNames::SETTING) << "S under the settings opened the store";
    key(engine::kKeyEscape);
    EXPECT_FALSE(hub().subMenuVisible());
    EXPECT_EQ(world_.time().timeScale(), 1);
}

// Space is START on the menu and a dialog's main button as well as the missile: only a running
// race with no dialog open fires one.
TEST_F(RaceScreenControls, SpaceFiresAMissileOnlyWhileRacingWithNoDialogOpen) {
    auto space = [&] {
        engine::Input::setKey(engine::Key::Space, true);
        engine::UiSystem::of(world_).keyDown(engine::kKeySpace);
        world_.runFrame();
        engine::Input::reset();
        world_.runFrames(2);
        return world_.findObjectsOfType<game::Homing>().size();
    };
    EXPECT_EQ(space(), 0u) << "the menu's Space fired a missile";
    EXPECT_TRUE(hub().raceStarted());
    key('h');
    ASSERT_TRUE(shown(hub().HowToplay.get()));
    EXPECT_EQ(space(), 0u) << "Space on a dialog fired a missile";
    EXPECT_FALSE(shown(hub().HowToplay.get())) << "Space presses the dialog's button";
    EXPECT_EQ(space(), 1u);
}

// R retries the race: the scene loads again on the same level.
TEST_F(RaceScreenControls, RetryingFromTheRaceScreenLoadsTheSameLevelAgain) {
    key(engine::kKeyReturn);
    ASSERT_TRUE(hub().raceStarted());
    world_.runFrames(60);
    const game::GameManager* before = &hub();
    key('r');
    world_.runFrames(3);
    EXPECT_NE(&hub(), before) << "the scene was not reloaded";
    EXPECT_FALSE(hub().raceStarted());
    EXPECT_EQ(record().currentSelectLevel, 1);
}

// Far too slow to keep up: once both rivals are home the race screen says the race is lost and
// offers a retry while the player is still on the track; Enter takes it.
TEST_F(RaceScreenControls, OnceBothRivalsHaveFinishedTheRaceScreenOffersARetry) {
    engine::GameObject* notice = hub().raceLostNotice.get();
    ASSERT_TRUE(notice);
    app::AutoplayBot bot({.reactionSeconds = 6.0f});
    world_.addSystem(&bot);
    for (int frame = 0; frame < 60 * 60 * 3 && !shown(notice); ++frame) world_.runFrame();
    world_.removeSystem(&bot);
    ASSERT_TRUE(shown(notice)) << "no lost-race notice";
    EXPECT_FALSE(hub().raceDecided()) << "the notice came only after the race was decided";
    EXPECT_FALSE(hub().gameOverMenu->activeSelf());
    EXPECT_TRUE(shown(child(notice, {"RetryButton"})));
    EXPECT_TRUE(game::MConstants::CurrentSelectedPlayer->Ismove) << "the player may still drive on";

    const game::GameManager* before = &hub();
    key(engine::kKeyReturn);
    world_.runFrames(3);
    EXPECT_NE(&hub(), before) << "the retry did not reload the race";
    EXPECT_EQ(record().currentSelectLevel, 1);
    EXPECT_FALSE(shown(hub().raceLostNotice.get()));
}

}  // namespace
