// The race screen's controls as a keyboard player meets them: a dialog holds the screen over the
// menu, the side controls answer their keys, and a race the rivals have finished offers a retry.
#include <gtest/gtest.h>

#include <cmath>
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
        {'h', "MenuControls/MenuRow/HowToPlayButton", [&] { return shown(hub().HowToplay.get()); }},
        {'o', "MenuControls/MenuRow/SettingsButton",
         [&] { return hub().subMenuVisible() && hub().currentSubMenu == game::SubMenuNames::SETTING; }},
        {'s', "MenuControls/MenuRow/StoreButton",
         [&] { return hub().subMenuVisible() && hub().currentSubMenu == game::SubMenuNames::STORE; }},
        {'p', "MenuControls/MenuRow/ShareButton", [&] { return game::ShareChannel::offered().size() == 1; }, false},
        // Exit asks first; Escape answers "stay".
        {'q', "MenuControls/MenuRow/ExitButton", [&] { return shown(child(raceScreen(), {"ExitConfirm"})); }},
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
    EXPECT_TRUE(shown(child(raceScreen(), {"MenuControls", "MenuRow", "RateButton"})));
    EXPECT_FALSE(world_.quitRequested()) << "the game quit without asking";
    key('q');
    key('q');  // the quit question's own key for QUIT
    EXPECT_TRUE(world_.quitRequested());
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
    key(engine::kKeyEscape);  // the pause panel
    engine::GameObject* pause = child(raceScreen(), {"PausePanel"});
    ASSERT_TRUE(shown(pause));
    key('h');
    ASSERT_TRUE(shown(hub().HowToplay.get()));
    EXPECT_EQ(space(), 0u) << "Space on a dialog fired a missile";
    EXPECT_FALSE(shown(hub().HowToplay.get())) << "Space presses the dialog's button";
    EXPECT_EQ(space(), 0u) << "Space on the pause panel fired a missile";
    key(engine::kKeyEscape);
    ASSERT_FALSE(shown(pause));
    EXPECT_EQ(space(), 1u);
}

// R retries the race (from the pause panel while racing): the scene loads again on the same level.
TEST_F(RaceScreenControls, RetryingFromTheRaceScreenLoadsTheSameLevelAgain) {
    key(engine::kKeyReturn);
    ASSERT_TRUE(hub().raceStarted());
    world_.runFrames(60);
    const game::GameManager* before = &hub();
    key(engine::kKeyEscape);  // the pause panel offers the retry while racing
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

namespace {

// The race screen shows what racing needs: the menu before the start, the pause control from the
// start on, and the power-ups only from the start until the race is decided, on a level with a
// building (level 1 has none, level 4 has one).
TEST_F(RaceScreenControls, ThePowerUpsAreOfferedOnlyWhileRacingOnALevelWithABuilding) {
    engine::GameObject* menu = child(raceScreen(), {"MenuControls"});
    engine::GameObject* pause = child(raceScreen(), {"RacingControls", "PauseButton"});
    engine::GameObject* gorilla = child(raceScreen(), {"PowerUpControls", "GorillaButton"});
    ASSERT_TRUE(menu && pause && gorilla);
    struct Case {
        int level;
        bool offered;
    };
    for (const Case& c : {Case{1, false}, Case{4, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        record().currentSelectLevel = record().UnlimitedLevel = c.level;
        world_.loadSceneNow(0);
        world_.runFrames(3);
        menu = child(raceScreen(), {"MenuControls"});
        pause = child(raceScreen(), {"RacingControls", "PauseButton"});
        gorilla = child(raceScreen(), {"PowerUpControls", "GorillaButton"});
        EXPECT_TRUE(shown(menu));
        EXPECT_FALSE(shown(pause));
        EXPECT_FALSE(shown(gorilla)) << "a power-up before the start";
        if (shown(hub().HowToplay.get())) key(engine::kKeyReturn);  // a level that opens with how to play
        key(engine::kKeyReturn);  // START
        ASSERT_TRUE(hub().raceStarted());
        EXPECT_FALSE(shown(menu)) << "the menu covers the track while racing";
        EXPECT_TRUE(shown(pause));
        EXPECT_EQ(shown(gorilla), c.offered);
        hub().isGameOver = true;  // decided: the result comes next
        world_.runFrames(2);
        EXPECT_FALSE(shown(gorilla)) << "a power-up after the race was decided";
    }
}

// The pause control and Escape open the pause panel; the race waits under it, also after a
// pop-up opened from it resumes the game as it closes; RESUME and Escape go back to the race.
TEST_F(RaceScreenControls, ThePausePanelHoldsTheRaceUntilResumed) {
    key(engine::kKeyReturn);
    world_.runFrames(30);
    game::PlayerController* player = game::MConstants::CurrentSelectedPlayer.get();
    ASSERT_TRUE(player && player->Ismove);
    engine::GameObject* panel = child(raceScreen(), {"PausePanel"});
    ASSERT_TRUE(integration::tap(world_, child(raceScreen(), {"RacingControls", "PauseButton"})));
    ASSERT_TRUE(shown(panel));
    const engine::Vector3 at = player->transform().position();
    auto stillWaiting = [&](const char* when) {
        world_.runFrames(60);
        EXPECT_EQ(world_.time().timeScale(), 0) << when;
        EXPECT_NEAR(player->transform().position().z, at.z, 1e-4f) << "the racer moved " << when;
    };
    stillWaiting("under the pause panel");
    key('o');  // settings, from the panel
    ASSERT_TRUE(hub().subMenuVisible());
    key(engine::kKeyEscape);  // closing settings resumes the game by itself
    ASSERT_FALSE(hub().subMenuVisible());
    EXPECT_TRUE(shown(panel));
    stillWaiting("after the settings closed");
    key(engine::kKeyEscape);
    EXPECT_FALSE(shown(panel));
    EXPECT_EQ(world_.time().timeScale(), 1);
    world_.runFrames(30);
    EXPECT_GT(std::abs(player->transform().position().z - at.z), 0.1f) << "the race did not go on";

    key(engine::kKeyEscape);
    ASSERT_TRUE(shown(panel)) << "Escape opens the panel while racing";
    ASSERT_TRUE(integration::tap(world_, child(panel, {"Buttons", "ResumeButton"})));
    EXPECT_FALSE(shown(panel));
    EXPECT_EQ(world_.time().timeScale(), 1);
}

}  // namespace
