/*
 * Runs the hub's menu calls in a race world and checks the state they leave: the stack of top
 * menus, the pop-up showing over them and the world's time scale. Top menus pile up and back pops
 * one, while a pop-up replaces the one before it and back closes it first. The time scale links
 * the two halves, since opening settings stops the race while closing it does not start it again.
 * The remaining tests cover refused numbers, missing slots and the side buttons. The fixture runs
 * one frame before a test body begins.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "game/shared/share_channel.h"
#include "tests/game/race/hub_fixture.h"

namespace game::testing {
namespace {

using MN = MenuNames;
using SN = SubMenuNames;

class HubMenus : public HubRace {
protected:
    void SetUp() override {
        HubRace::SetUp();
        world.runFrame();
    }
    // The enum's value is the index into the scene's list, with no bounds check, so the name must
    // have a slot holding an object.
    engine::GameObject& popup(SN name) { return *scene().popups[static_cast<size_t>(name)]; }
    // The pop-ups that are showing.
    std::vector<SN> popupsShown() {
        std::vector<SN> shown;
        // The index is turned back into the enum, so the result comes out in ascending order.
        // Comparing it with a one-element vector therefore also proves that no other pop-up is
        // showing.
        for (size_t i = 0; i < scene().popups.size(); ++i)
            if (scene().popups[i]->activeSelf()) shown.push_back(static_cast<SN>(i));
        return shown;
    }
    float timeScale() { return world.time().timeScale(); }
};

TEST_F(HubMenus, TopMenusStackAndBackReturnsToTheRaceScreenThenOpensSettings) {
    GameManager& hub = race();
    EXPECT_EQ(hub.menusStack, std::vector<MN>{MN::GAME_PLAY});
    EXPECT_TRUE(scene().raceScreen->activeSelf());

    hub.showMenu(MN::GAME_OVER);
    EXPECT_EQ(hub.menusStack, (std::vector<MN>{MN::GAME_PLAY, MN::GAME_OVER}));
    EXPECT_EQ(hub.currentMenuName, MN::GAME_OVER);
    EXPECT_EQ(hub.previousMenuName, MN::GAME_PLAY);
    EXPECT_FALSE(scene().raceScreen->activeSelf());
    EXPECT_TRUE(scene().resultScreen->activeSelf());

    // With two menus stacked, back pops the result screen. Both the current and the previous name
    // then read GAME_PLAY, so the previous name does not keep the menu just left.
    hub.handleBackMenu();
    EXPECT_EQ(hub.menusStack, std::vector<MN>{MN::GAME_PLAY});
    EXPECT_EQ(hub.currentMenuName, MN::GAME_PLAY);
    EXPECT_EQ(hub.previousMenuName, MN::GAME_PLAY);
    EXPECT_TRUE(scene().raceScreen->activeSelf());
    EXPECT_FALSE(scene().resultScreen->activeSelf());

    // With one menu left there is nothing to pop, so back opens settings instead. The time scale
    // stays 1 on this path, whereas ShowSetting sets it to 0.
    hub.handleBackMenu();
    EXPECT_EQ(hub.menusStack, std::vector<MN>{MN::GAME_PLAY}) << "the last top menu is never removed";
    EXPECT_EQ(popupsShown(), std::vector<SN>{SN::SETTING});
    EXPECT_TRUE(hub.subMenuVisible());
    EXPECT_FLOAT_EQ(timeScale(), 1) << "back leaves pausing to the settings screen";

    hub.showMenu(MN::GAME_PLAY);
    EXPECT_EQ(hub.menusStack, (std::vector<MN>{MN::GAME_PLAY, MN::GAME_PLAY})) << "the current menu pushes again";
    EXPECT_TRUE(scene().raceScreen->activeSelf());
}

TEST_F(HubMenus, OnePopupAtATimeAndBackClosesItWithoutTouchingTheTopMenu) {
    GameManager& hub = race();
    hub.showMenu(MN::GAME_OVER);
    hub.ShowSetting();
    // The store is opened with settings still up and no close between, so opening has to hide the
    // earlier pop-up itself.
    hub.ShowStore();
    EXPECT_EQ(popupsShown(), std::vector<SN>{SN::STORE});
    EXPECT_EQ(hub.currentSubMenu, SN::STORE);

    hub.handleBackMenu();
    EXPECT_TRUE(popupsShown().empty());
    EXPECT_FALSE(hub.subMenuVisible());
    // Because the name outlives the pop-up, subMenuVisible() and not currentSubMenu tells whether
    // one is open.
    EXPECT_EQ(hub.currentSubMenu, SN::STORE) << "the last pop-up is remembered";
    EXPECT_EQ(hub.menusStack, (std::vector<MN>{MN::GAME_PLAY, MN::GAME_OVER}));
    EXPECT_TRUE(scene().resultScreen->activeSelf());

    // No pop-up is closed between passes, so a pass also proves that the one opened before it has
    // gone.
    for (int value = 0; value < kSubMenuCount; ++value) {
        hub.showSubMenu(value);
        EXPECT_EQ(popupsShown(), std::vector<SN>{static_cast<SN>(value)});
    }
}

TEST_F(HubMenus, SettingsPausesTheRaceAndClosingLeavesResumingToTheSettingsScreen) {
    GameManager& hub = race();
    hub.ShowSetting();
    EXPECT_TRUE(popup(SN::SETTING).activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 0);
    // Read after the pause. Frames at scale 0 add exactly nothing, which is why the times can be
    // compared without a tolerance.
    const double paused = world.time().gameTime();
    world.runSeconds(1);
    EXPECT_DOUBLE_EQ(world.time().gameTime(), paused) << "game time stands still while settings is open";
    hub.CloseSubMenu();
    EXPECT_FALSE(popup(SN::SETTING).activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 0) << "the settings screen restores the time scale as it goes";

    // A race decided at the finish still lets them open, up to the next set-up.
    world.time().setTimeScale(1);
    MConstants::race.raceDecided = true;
    hub.ShowStore();
    EXPECT_TRUE(popup(SN::STORE).activeSelf()) << "the store opens after the finish";
    hub.CloseSubMenu();
    // raceDecided is still true here and did not stop the store above, so isGameOver is what
    // refuses both calls. The scale staying at 1 shows that ShowSetting gave up before it paused.
    hub.isGameOver = true;
    hub.ShowSetting();
    hub.ShowStore();
    EXPECT_TRUE(popupsShown().empty()) << "no settings or store once the destruction goal is reached";
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(HubMenus, HowToPlayPausesOnlyWhileSettingsIsTheLastPopupAndNoneIsOpen) {
    // Pausing and resuming are expected separately because they do not always pair up: with a
    // tutorial stop showing, the button pauses but closing does not resume.
    struct Case {
        const char* name;
        SN lastPopup;
        bool popupOpen;
        bool tutorialShowing;
        bool pauses, resumes;
    };
    const Case cases[] = {
        {"fresh race screen", SN::SETTING, false, false, true, true},
        {"settings open", SN::SETTING, true, false, false, false},
        {"store opened and closed", SN::STORE, false, false, false, false},
        {"tutorial stop showing", SN::SETTING, false, true, true, false},
    };
    for (const Case& c : cases) {
        GameManager& hub = race();
        hub.showSubMenu(c.lastPopup);
        // Closing keeps currentSubMenu, so this leaves the pop-up as the last one used without it
        // being open.
        if (!c.popupOpen) hub.CloseSubMenu();
        engine::GameObject& tutorial = world.createObject("tutorial panel");
        tutorial.setActive(c.tutorialShowing);
        hub.TutorialPanel = &tutorial;
        // Half speed is neither paused nor normal, so a scale that was left alone can be told from
        // one set to 0 or 1.
        world.time().setTimeScale(0.5f);

        hub.HowToplayBtn();
        EXPECT_TRUE(scene().howToPlay->activeSelf()) << c.name;
        EXPECT_FLOAT_EQ(timeScale(), c.pauses ? 0 : 0.5f) << c.name;
        // Set again so that closing is judged apart from what the button did to the scale.
        world.time().setTimeScale(0.5f);
        hub.HowToplayClose();
        EXPECT_FALSE(scene().howToPlay->activeSelf()) << c.name;
        EXPECT_FLOAT_EQ(timeScale(), c.resumes ? 1 : 0.5f) << c.name;
    }
}

TEST_F(HubMenus, UnknownScreenNumbersAreRefusedAndEmptySlotsSkipped) {
    GameManager& hub = race();
    engine::LogCapture log;
    hub.showMenu(2);
    hub.showSubMenu(-1);
    // The count is one past the last valid number. The message expected below spells it as 15, so
    // adding a pop-up means changing that text too.
    hub.showSubMenu(kSubMenuCount);
    EXPECT_TRUE(log.contains("showMenu: there is no menu 2"));
    EXPECT_TRUE(log.contains("showSubMenu: there is no pop-up -1"));
    EXPECT_TRUE(log.contains("showSubMenu: there is no pop-up 15"));
    EXPECT_EQ(hub.menusStack, std::vector<MN>{MN::GAME_PLAY});
    EXPECT_FALSE(hub.subMenuVisible());

    hub.subMenusList.resize(3);  // the designer left the later slots out
    hub.menusList.resize(1);
    // A missing slot leaves nothing to switch on, yet the hub still records the pop-up as current
    // and visible, and back must clear that state as usual.
    hub.showSubMenu(SN::NO_VIDEO_POPUP);
    EXPECT_TRUE(hub.subMenuVisible());
    EXPECT_EQ(hub.currentSubMenu, SN::NO_VIDEO_POPUP);
    hub.handleBackMenu();
    EXPECT_FALSE(hub.subMenuVisible());
    hub.showMenu(MN::GAME_OVER);
    EXPECT_EQ(hub.currentMenuName, MN::GAME_OVER);
    EXPECT_FALSE(scene().raceScreen->activeSelf());
    hub.handleBackMenu();
    EXPECT_TRUE(scene().raceScreen->activeSelf());
}

TEST_F(HubMenus, SideButtonsShareExitAndMarkRemovedAds) {
    GameManager& hub = race();
    // The channel is shared through static calls and keeps what it was offered, so it is emptied
    // before the count of one and again afterwards.
    ShareChannel::clear();
    engine::LogCapture log;
    hub.ShareText();
    const std::string body = "Quintarra from Play Store. " + MConstants::RATE_US;
    ASSERT_EQ(ShareChannel::offered().size(), 1u);
    EXPECT_EQ(ShareChannel::offered()[0].subject, "Brannock");
    EXPECT_EQ(ShareChannel::offered()[0].body, body);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Share: Brannock: " + body});
    ShareChannel::clear();

    // Going on, off and on again catches a marker that can switch in one direction only.
    for (bool removed : {true, false, true}) {
        record().isRemoveAds = removed;
        hub.OnRemoveAds();
        EXPECT_EQ(scene().removeAdsMarker->activeSelf(), removed);
    }

    EXPECT_FALSE(world.quitRequested());
    hub.ExitGame();
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(HubMenus, RateOpensTheStorePage) {
    const std::string file = store->saveFilePath() + ".opened";
    // With sh -c, the first argument after the script becomes $0, so the address handed to the
    // launcher ends up in the file.
    GameManager::systemHandler().setLauncher({"sh", "-c", "printf %s \"$0\" > '" + file + "'"});
    race().RateUSURL();
    std::string opened;
    // The launched command may finish after RateUSURL returns, so the file is polled for up to 200
    // x 10 ms, about two seconds. A file that does not exist yet reads as empty and the loop goes
    // on.
    for (int i = 0; i < 200 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        std::getline(in, opened);
    }
    // The handler is reached through a static call and outlives this test, so the launcher is put
    // back before the result is checked.
    GameManager::systemHandler().setLauncher({"xdg-open"});
    EXPECT_EQ(opened, MConstants::RATE_US);
}

}  // namespace
}  // namespace game::testing
