// The race scene's screens as a player meets them: the bot answering the result screen after a
// won and after a lost race, and every pop-up opened through its control and closed again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/brannock/autoplay_bot.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/button.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/data/save_file.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/shared/menu_names.h"
#include "game/ui/game_over_menu_manager.h"
#include "game/ui/reward_gage_system.h"
#include "tests/integration/race_scene_world.h"

namespace {

using integration::child;
using integration::RaceSceneWorld;
using integration::tap;

// Plays races with the bot until `races` are reported or `maxFrames` pass.
std::vector<app::RaceReport> playRaces(engine::World& world, float reactionSeconds, int races,
                                       int maxFrames = 60 * 60 * 4) {
    app::AutoplayBot bot({.reactionSeconds = reactionSeconds});
    std::vector<app::RaceReport> reports;
    bot.onRace = [&](const app::RaceReport& report) { reports.push_back(report); };
    world.addSystem(&bot);
    for (int i = 0; i < maxFrames && static_cast<int>(reports.size()) < races; ++i) world.runFrame();
    world.removeSystem(&bot);
    return reports;
}

TEST_F(RaceSceneWorld, AfterAWonRaceNoThanksPaysOneHundredSavesAndSetsUpTheNextLevel) {
    const int balanceBefore = record().TotalCoin;
    auto reports = playRaces(world_, 0.4f, 1);
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(reports[0].won) << app::describe(reports[0]);
    EXPECT_EQ(reports[0].levelShown, 1);
    EXPECT_EQ(reports[0].balance, balanceBefore + 100);
    EXPECT_EQ(record().TotalCoin, balanceBefore + 100);
    EXPECT_EQ(record().UnlimitedLevel, 2);
    EXPECT_EQ(record().currentSelectLevel, 2);
    game::PlayerDataSerializeable saved = savedRecord();
    EXPECT_EQ(saved.TotalCoin, balanceBefore + 100);
    EXPECT_EQ(saved.UnlimitedLevel, 2);
    // The next race waits on the race screen, result screen closed, showing level 2.
    EXPECT_EQ(hub().currentMenuName, game::MenuNames::GAME_PLAY);
    EXPECT_FALSE(hub().gameOverMenu->activeSelf());
    EXPECT_EQ(game::MConstants::CurrentLevelNumber, 2);
}

// The keyboard stands in for taps: digit keys press the form buttons the level shows, left to
// right (level 1 shows the boat and the car), and Escape, the back action, opens the settings
// from the race screen and closes them again.
TEST_F(RaceSceneWorld, DigitKeysChangeToTheShownFormsAndEscapeOpensAndClosesTheSettings) {
    struct Press {
        int key;
        game::VehicleType form;
    };
    const Press presses[] = {{engine::digitKey(2), game::VehicleType::Car},
                             {engine::digitKey(1), game::VehicleType::Boat},
                             {engine::digitKey(5), game::VehicleType::Boat}};  // no fifth button
    for (const Press& press : presses) {
        SCOPED_TRACE(press.key);
        engine::UiSystem::of(world_).keyDown(press.key);
        world_.runFrames(2);
        ASSERT_TRUE(game::MConstants::CurrentSelectedPlayer);
        EXPECT_EQ(game::MConstants::CurrentSelectedPlayer->VehicleType, press.form);
    }
    engine::UiSystem::of(world_).keyDown(engine::kKeyEscape);
    world_.runFrames(2);
    EXPECT_TRUE(hub().subMenuVisible());
    EXPECT_EQ(hub().currentSubMenu, game::SubMenuNames::SETTING);
    engine::UiSystem::of(world_).keyDown(engine::kKeyEscape);
    world_.runFrames(2);
    EXPECT_FALSE(hub().subMenuVisible());
}

TEST_F(RaceSceneWorld, AfterALostRaceTheSceneReloadsWithTheLevelUnchanged) {
    const int balanceBefore = record().TotalCoin;
    const game::GameManager* hubBefore = &hub();
    // Far too slow to keep up: the rivals win.
    auto reports = playRaces(world_, 6.0f, 1);
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_FALSE(reports[0].won) << app::describe(reports[0]);
    EXPECT_NE(&hub(), hubBefore) << "the scene was not reloaded";
    EXPECT_EQ(record().UnlimitedLevel, 1);
    EXPECT_EQ(record().currentSelectLevel, 1);
    EXPECT_EQ(game::MConstants::CurrentLevelNumber, 1);
    EXPECT_EQ(reports[0].balance, balanceBefore + 100);
    EXPECT_EQ(savedRecord().TotalCoin, balanceBefore + 100);
}

// A person may answer first while the bot plays: claiming the result the moment it shows, or
// opening the store once the race is decided (the finish leaves it open to them) and leaving it
// open over the result. The bot notices and goes on to the next race.
TEST_F(RaceSceneWorld, TheBotGoesOnWhenAPersonActsOnTheResultFirst) {
    struct Case {
        const char* name;
        bool claim;  // otherwise the store is opened over the result
        int paid;
    };
    const Case cases[] = {{"a person claims", true, 200}, {"the store is left open", false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int balanceBefore = record().TotalCoin;
        app::AutoplayBot bot({.reactionSeconds = 0.4f});
        std::vector<app::RaceReport> reports;
        bot.onRace = [&](const app::RaceReport& report) { reports.push_back(report); };
        world_.addSystem(&bot);
        bool acted = false;
        for (int i = 0; i < 60 * 60 * 4 && reports.empty(); ++i) {
            world_.runFrame();
            if (acted) continue;
            if (c.claim && hub().currentMenuName == game::MenuNames::GAME_OVER) {
                EXPECT_TRUE(tap(world_, child(hub().menusList[1].get(), {"PayoutRow", "Claim"})));
                acted = true;
            } else if (!c.claim && hub().raceDecided()) {
                hub().ShowStore();  // what the store control calls
                EXPECT_TRUE(hub().subMenuVisible()) << "the store refused to open after the finish";
                acted = true;
            }
        }
        world_.removeSystem(&bot);
        ASSERT_TRUE(acted);
        ASSERT_EQ(reports.size(), 1u) << "the bot did not go on after the result";
        EXPECT_TRUE(reports[0].won) << app::describe(reports[0]);
        EXPECT_EQ(reports[0].balance, balanceBefore + c.paid);
        EXPECT_FALSE(hub().subMenuVisible());
    }
}

// Without a video to show, WATCH VIDEO opens the notice; its OK closes it, and it opens again.
// "Advert coming up..." draws the eye for the second before an interstitial: its text flashes
// every 0.3 s, and shows from the first frame each time the notice comes up, however the last
// showing left it.
TEST_F(RaceSceneWorld, TheAdvertNoticesTextFlashesWhileItIsUpAndShowsAtOnceEachTime) {
    auto* result = hub().gameOverMenu->getComponent<game::GameOverMenuManager>();
    ASSERT_NE(result, nullptr);
    engine::GameObject* notice = result->ViewAdvertisment.get();
    engine::GameObject* text = child(notice, {"Text"});
    ASSERT_TRUE(notice && text);
    auto* label = text->getComponent<engine::Label>();
    ASSERT_EQ(label->text, "Advert coming up...");
    hub().gameOverMenu->setActive(true);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing == 0 ? "first showing" : "second showing");
        notice->setActive(true);
        EXPECT_TRUE(label->enabled());
        // When the text turns on and off over the notice's second, in frames of 1/60 s.
        std::vector<int> turns;
        bool shown = label->enabled();
        for (int frame = 1; frame <= 60; ++frame) {
            world_.runFrame();
            if (label->enabled() != shown) turns.push_back(frame);
            shown = label->enabled();
        }
        ASSERT_EQ(turns.size(), 3u) << "off, on, off within the second";
        for (size_t i = 0; i < turns.size(); ++i) EXPECT_NEAR(turns[i], 18 * (i + 1), 1) << i;
        notice->setActive(false);  // the advert opens; this showing ends with the text off
        ASSERT_FALSE(label->enabled());
    }
}

TEST_F(RaceSceneWorld, TheNoVideoNoticeClosesAndOpensAgainEveryTime) {
    hub().showMenu(game::MenuNames::GAME_OVER);
    world_.runFrame();
    engine::GameObject* resultMenu = hub().menusList[1].get();
    engine::GameObject* notice = nullptr;
    for (engine::GameObject* root : world_.activeScene().roots())
        if (root->name() == "NoVideoDialog") notice = root;
    ASSERT_TRUE(notice);
    engine::Handle<engine::GameObject> kept = notice;
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(tap(world_, child(resultMenu, {"WatchVideo"})));
        ASSERT_TRUE(kept) << "the notice was destroyed";
        EXPECT_TRUE(notice->activeSelf());
        ASSERT_TRUE(tap(world_, child(notice, {"Panel", "OkButton"})));
        world_.runFrame();
        ASSERT_TRUE(kept) << "the notice was destroyed";
        EXPECT_FALSE(notice->activeSelf());
    }
}

// The store's test-grant control belongs to developer builds only.
TEST_F(RaceSceneWorld, ThePlayersStoreHasNoTestGrantControl) {
    hub().showSubMenu(game::SubMenuNames::STORE);
    world_.runFrame();
    engine::GameObject* store = hub().subMenusList[static_cast<size_t>(game::SubMenuNames::STORE)].get();
    engine::GameObject* grant = child(store, {"TestGrant"});
    ASSERT_TRUE(grant);
    EXPECT_FALSE(grant->activeInHierarchy());
}

// The result screen's +100 coins (then the next race) is a tester's control: bound, and hidden in
// the player's build.
TEST_F(RaceSceneWorld, ThePlayersResultScreenHasNoDeveloperCoinsControl) {
    hub().showMenu(game::MenuNames::GAME_OVER);
    world_.runFrame();
    engine::GameObject* control = child(hub().gameOverMenu.get(), {"DeveloperCoins"});
    ASSERT_TRUE(control);
    auto* button = control->getComponent<engine::Button>();
    ASSERT_TRUE(button && button->onClick.size() == 1);
    EXPECT_EQ(button->onClick[0].operation, "OnClickIncrementGold");
    EXPECT_FALSE(control->activeInHierarchy());
}

TEST_F(RaceSceneWorld, EveryPopUpSlotIsFilledAndTheWheelNeedleRestsOnTheMiddleSegment) {
    ASSERT_EQ(hub().subMenusList.size(), static_cast<size_t>(game::kSubMenuCount));
    for (int i = 0; i < game::kSubMenuCount; ++i) {
        SCOPED_TRACE(engine::EnumNames<game::SubMenuNames>::names()[static_cast<size_t>(i)]);
        ASSERT_TRUE(hub().subMenusList[static_cast<size_t>(i)]);
        EXPECT_FALSE(hub().subMenusList[static_cast<size_t>(i)]->activeSelf());
    }
    auto* wheel = world_.findObjectOfType<game::RewardGageSystem>(true);
    ASSERT_TRUE(wheel && wheel->needle);
    float percent = 0;
    for (const auto& segment : wheel->rewardTrianglesData) percent += segment.anglePercent;
    EXPECT_FLOAT_EQ(percent, 100);
    // Standing still, the needle points straight up: 90 degrees, the x5 segment.
    EXPECT_NEAR(wheel->needle->GetAngle(), 90, 0.01);
    EXPECT_EQ(wheel->GetCurrentTriangleIndex(), 2);
    EXPECT_EQ(wheel->rewardTrianglesData[2].multiplier, 5);
}

// How a pop-up is reached: controls tapped from the race screen, or (for pop-ups the game opens
// itself after a purchase or a won level) the hub's own call; then the control that closes it.
struct PopUpCase {
    game::SubMenuNames slot;
    std::vector<std::vector<std::string>> openBy;  // paths under the race canvas; empty: showSubMenu
    std::vector<std::string> closeBy;              // path under the pop-up
    int balance = 100;
};

TEST_F(RaceSceneWorld, EveryPopUpOpensThroughItsControlAndClosingReturnsToTheRaceScreen) {
    using S = game::SubMenuNames;
    const std::vector<std::string> x{"CloseButton"}, ok{"OkButton"};
    const std::vector<PopUpCase> cases{
        {S::SETTING, {{"RaceScreen", "MenuControls", "MenuRow", "SettingsButton"}}, x},
        {S::STORE, {{"RaceScreen", "MenuControls", "MenuRow", "StoreButton"}}, x},
        {S::CONVERT_TO_TORNADO, {{"RaceScreen", "MenuControls", "MenuRow", "StoreButton"}, {"StorePopUp", "TornadoItem"}}, x},
        {S::CONVERT_TO_LIGHTBOMB, {{"RaceScreen", "MenuControls", "MenuRow", "StoreButton"}, {"StorePopUp", "LightBombItem"}}, x},
        {S::GORILLA_POWER, {{"RaceScreen", "MenuControls", "MenuRow", "StoreButton"}, {"StorePopUp", "GorillaItem"}}, x},
        {S::NOT_ENOUGH_STARS, {{"RaceScreen", "MenuControls", "MenuRow", "StoreButton"}, {"StorePopUp", "TornadoItem"}}, ok, 9},
        {S::WATCHING_VIDEO_AD_TORNADO,
         {{"RaceScreen", "MenuControls", "MenuRow", "StoreButton"}, {"StorePopUp", "TornadoItem"}, {"Offer", "WatchVideoButton"}},
         x},
        {S::WATCHING_VIDEO_AD,
         {{"RaceScreen", "MenuControls", "MenuRow", "StoreButton"}, {"StorePopUp", "LightBombItem"}, {"Offer", "WatchVideoButton"}},
         x},
        {S::WATCHING_VIDEO_AD_GORILLA,
         {{"RaceScreen", "MenuControls", "MenuRow", "StoreButton"}, {"StorePopUp", "GorillaItem"}, {"Offer", "WatchVideoButton"}},
         x},
        {S::TORNADO_CONGRATS_POPUP, {}, ok},
        {S::LIGHTBOMB_CONGRATS_POPUP, {}, ok},
        {S::GORILLA_POWER_CONGRATS_POPUP, {}, ok},
        {S::STARS_SUCCESS, {}, ok},
        {S::NO_VIDEO_POPUP, {}, ok},
        {S::RATE_US, {}, {"Question", "NoButton"}},
    };
    engine::GameObject* canvas = &hub().menusList[0]->transform().parent()->gameObject();
    for (const PopUpCase& c : cases) {
        const size_t slot = static_cast<size_t>(c.slot);
        SCOPED_TRACE(engine::EnumNames<game::SubMenuNames>::names()[slot]);
        record().TotalCoin = c.balance;
        engine::GameObject* popUp = hub().subMenusList[slot].get();
        ASSERT_TRUE(popUp);
        if (c.openBy.empty()) hub().showSubMenu(c.slot);
        for (const auto& path : c.openBy) {
            // "StorePopUp" and "Offer" stand for the pop-up open at that moment.
            engine::GameObject* from = canvas;
            std::vector<std::string> rest = path;
            if (path[0] == "StorePopUp" || path[0] == "Offer") {
                from = hub().subMenusList[static_cast<size_t>(hub().currentSubMenu)].get();
                rest.erase(rest.begin());
            }
            ASSERT_TRUE(tap(world_, child(from, rest)));
        }
        EXPECT_TRUE(hub().subMenuVisible());
        EXPECT_EQ(hub().currentSubMenu, c.slot);
        EXPECT_TRUE(popUp->activeInHierarchy());
        ASSERT_TRUE(tap(world_, child(popUp, c.closeBy)));
        EXPECT_FALSE(popUp->activeSelf());
        EXPECT_FALSE(hub().subMenuVisible());
        EXPECT_TRUE(hub().menusList[0]->activeInHierarchy());
        EXPECT_EQ(hub().currentMenuName, game::MenuNames::GAME_PLAY);
        EXPECT_EQ(world_.time().timeScale(), 1) << "the game stays paused";
    }
}

}  // namespace
