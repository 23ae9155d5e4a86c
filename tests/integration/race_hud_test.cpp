// The race screen's HUD as laid out on a portrait and a landscape screen: the form buttons in one
// centred row above the advert banner, the top bar's labels and named progress bars apart from
// each other and from the side controls, nothing cut off; one balance, labelled, that the store
// shows too; and the warning on the form button a crawling racer needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/ads/house_adverts.h"
#include "game/levels/level.h"
#include "game/levels/levels_manager.h"
#include "game/levels/track_layout.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/shared/menu_names.h"
#include "game/ui/form_warning.h"
#include "tests/integration/headless_game.h"
#include "tests/integration/race_scene_world.h"

namespace {

using engine::GameObject;
using engine::ScreenRect;
using engine::Vector2;
using integration::child;
using integration::describe;
using integration::RaceSceneWorld;

constexpr Vector2 kPortrait{540, 960}, kLandscape{960, 540};

std::string named(const std::vector<std::string>& path) {
    std::string name;
    for (const std::string& part : path) name += (name.empty() ? "" : "/") + part;
    return name;
}

bool inside(const ScreenRect& r, Vector2 screen) {
    return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y;
}
// The rect a button takes while it is the current form (drawn 1.2 times bigger).
ScreenRect asCurrent(const ScreenRect& r) {
    Vector2 half = r.size() * 0.6f, c = r.center();
    return {c - half, c + half};
}

class RaceHud : public RaceSceneWorld {
protected:
    GameObject* raceScreen() { return hub().menusList[0].get(); }
    std::vector<GameObject*> formButtons() {
        std::vector<GameObject*> buttons;
        for (auto& b : RaceSceneWorld::formButtons().gameplaybtn) buttons.push_back(&b->gameObject());
        return buttons;
    }
    // Labels shown anywhere on screen whose text is exactly `text`.
    int labelsShowing(const std::string& text) {
        int count = 0;
        for (engine::Label* label : world_.findObjectsOfType<engine::Label>())
            if (label->isActiveAndEnabled() && label->text == text) ++count;
        return count;
    }
};

TEST_F(RaceHud, AllEightFormButtonsFitOneCentredRowAboveTheBannerInBothOrientations) {
    GameObject* banner = game::HouseAdverts::instance ? game::HouseAdverts::instance->bannerStrip.get() : nullptr;
    ASSERT_TRUE(banner);
    const std::vector<GameObject*> buttons = formButtons();
    ASSERT_EQ(buttons.size(), 8u);
    for (bool allShown : {false, true}) {
        if (allShown)
            for (GameObject* b : buttons) b->setActive(true);
        std::vector<GameObject*> shown;
        for (GameObject* b : buttons)
            if (b->activeSelf()) shown.push_back(b);
        ASSERT_GE(shown.size(), 2u);
        for (Vector2 screen : {kPortrait, kLandscape}) {
            SCOPED_TRACE(std::to_string(shown.size()) + " buttons on " + std::to_string(int(screen.x)) + " x " +
                         std::to_string(int(screen.y)));
            const ScreenRect bannerRect = engine::layoutOf(*banner, screen).rect;
            const ScreenRect first = engine::layoutOf(*shown.front(), screen).rect;
            const ScreenRect last = engine::layoutOf(*shown.back(), screen).rect;
            // Centres, as the current form's button is drawn bigger about its centre.
            EXPECT_NEAR((first.center().x + last.center().x) / 2, screen.x / 2, 1) << "the row is not centred";
            for (size_t i = 0; i < shown.size(); ++i) {
                const ScreenRect r = engine::layoutOf(*shown[i], screen).rect;
                SCOPED_TRACE(shown[i]->name() + " at " + describe(r));
                EXPECT_TRUE(inside(asCurrent(r), screen));
                EXPECT_FALSE(asCurrent(r).overlaps(bannerRect)) << "banner at " << describe(bannerRect);
                if (i > 0) EXPECT_FALSE(r.overlaps(engine::layoutOf(*shown[i - 1], screen).rect));
            }
        }
    }
}

TEST_F(RaceHud, TopBarSideControlsPowerUpsAndPanelsStayApartAndOnScreenInBothOrientations) {
    GameObject* screen = raceScreen();
    ASSERT_TRUE(screen);
    const std::vector<std::vector<std::string>> paths = {
        {"LevelLabel"},
        {"NextLevelLabel"},
        {"CoinCounter"},
        {"PlayerProgress"},
        {"PlayerProgress", "Name"},
        {"Rival1Progress"},
        {"Rival1Progress", "Name"},
        {"Rival2Progress"},
        {"Rival2Progress", "Name"},
        {"MenuControls", "MenuRow", "StoreButton"},
        {"MenuControls", "MenuRow", "HowToPlayButton"},
        {"MenuControls", "MenuRow", "SettingsButton"},
        {"MenuControls", "MenuRow", "RetryButton"},
        {"MenuControls", "MenuRow", "RateButton"},
        {"MenuControls", "MenuRow", "ShareButton"},
        {"MenuControls", "MenuRow", "ExitButton"},
        {"PowerUpControls", "TornadoButton"},
        {"PowerUpControls", "LightningButton"},
        {"PowerUpControls", "GorillaButton"},
        {"InstructionPanel"},
        {"TutorialPanel"},
        {"RaceLostNotice"},
        {"FormButtons"},
        {"RacingControls", "PauseButton"},
    };
    std::vector<GameObject*> widgets;
    for (const auto& path : paths) {
        widgets.push_back(child(screen, path));
        ASSERT_TRUE(widgets.back()) << path.back();
    }
    for (Vector2 size : {kPortrait, kLandscape}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + " x " + std::to_string(int(size.y)));
        for (size_t i = 0; i < widgets.size(); ++i) {
            const ScreenRect r = engine::layoutOf(*widgets[i], size).rect;
            EXPECT_TRUE(inside(r, size)) << widgets[i]->name() << " at " << describe(r);
            // The menu and the start panel show before the race; the pause control and the power-ups
            // during it, tutorial stops early in it, the lost-race notice once the rivals are home:
            // what never shows together is not laid out against each other.
            auto phase = [](const std::string& name) {
                if (name == "MenuControls" || name == "InstructionPanel") return 1;
                if (name == "RacingControls" || name == "PowerUpControls") return 2;
                if (name == "TutorialPanel") return 3;
                if (name == "RaceLostNotice") return 4;
                return 0;  // always up
            };
            for (size_t j = 0; j < i; ++j) {
                const int a = phase(paths[i][0]), b = phase(paths[j][0]);
                if (a != 0 && b != 0 && a != b && !(a == 2 && b > 2) && !(b == 2 && a > 2)) continue;
                const ScreenRect other = engine::layoutOf(*widgets[j], size).rect;
                EXPECT_FALSE(r.overlaps(other)) << named(paths[i]) << " at " << describe(r) << " and "
                                                << named(paths[j]) << " at " << describe(other);
            }
        }
    }
}

// The store names each power-up as the race screen's button for it does.
TEST_F(RaceHud, TheStoreNamesThePowerUpsAsTheRaceScreenDoes) {
    ASSERT_TRUE(integration::tap(world_, child(raceScreen(), {"MenuControls", "MenuRow", "StoreButton"})));
    GameObject* store = hub().subMenusList[static_cast<size_t>(game::SubMenuNames::STORE)].get();
    ASSERT_TRUE(store && store->activeInHierarchy());
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"TornadoButton", "TornadoItem"}, {"LightningButton", "LightBombItem"}, {"GorillaButton", "GorillaItem"}};
    for (const auto& [button, item] : pairs) {
        GameObject* onRace = child(raceScreen(), {"PowerUpControls", button, "Caption"});
        GameObject* inStore = child(store, {item, "Caption"});
        ASSERT_TRUE(onRace && inStore) << button;
        EXPECT_EQ(inStore->getComponent<engine::Label>()->text, onRace->getComponent<engine::Label>()->text);
    }
}

// Every store item shows what it costs, and a conversion says on screen what it gave after its
// offer has closed, for a moment.
TEST_F(RaceHud, TheStoreShowsEveryPriceAndAConversionSaysWhatItGave) {
    record().TotalCoin = 100;
    record().totalTornadoCount = 2;
    ASSERT_TRUE(integration::tap(world_, child(raceScreen(), {"MenuControls", "MenuRow", "StoreButton"})));
    GameObject* store = hub().subMenusList[static_cast<size_t>(game::SubMenuNames::STORE)].get();
    ASSERT_TRUE(store && store->activeInHierarchy());
    const std::vector<std::pair<std::string, std::string>> prices = {
        {"TornadoItem", "10 \u2605"}, {"LightBombItem", "10 \u2605"}, {"GorillaItem", "10 \u2605"},
        {"StarPack", "$0.99"},         {"PowerPack", "$2.99"},         {"RemoveAdsItem", "$1.99"}};
    for (const auto& [item, price] : prices) {
        GameObject* label = child(store, {item, "Price"});
        ASSERT_TRUE(label && label->activeInHierarchy()) << item;
        EXPECT_EQ(label->getComponent<engine::Label>()->text, price) << item;
    }
    ASSERT_TRUE(integration::tap(world_, child(store, {"TornadoItem"})));
    GameObject* offer = hub().subMenusList[static_cast<size_t>(game::SubMenuNames::CONVERT_TO_TORNADO)].get();
    ASSERT_TRUE(offer && offer->activeInHierarchy());
    ASSERT_TRUE(integration::tap(world_, child(offer, {"ConvertButton"})));
    EXPECT_FALSE(offer->activeInHierarchy());
    EXPECT_EQ(record().totalTornadoCount, 3);
    GameObject* notice = child(raceScreen(), {"ConversionNotice"});
    ASSERT_TRUE(notice && notice->activeInHierarchy()) << "the conversion said nothing";
    EXPECT_EQ(notice->getComponent<engine::Label>()->text, "Tornado +1: you have 3");
    world_.runFrames(60 * 3);
    EXPECT_FALSE(notice->activeInHierarchy()) << "the notice stays";
}

// One label shows the balance, captioned as the currency, and the store shows the same balance.
TEST_F(RaceHud, TheBalanceShowsOnceLabelledAsStarsAndTheStoreShowsItToo) {
    record().TotalCoin = 4321;
    hub().RefreshData();
    world_.runFrame();
    EXPECT_EQ(labelsShowing("4321"), 1);
    GameObject* balance = child(raceScreen(), {"CoinCounter"});
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->getComponent<engine::Label>()->text, "4321");
    GameObject* caption = child(balance, {"Caption"});
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getComponent<engine::Label>()->text, "STARS");

    ASSERT_TRUE(integration::tap(world_, child(raceScreen(), {"MenuControls", "MenuRow", "StoreButton"})));
    GameObject* store = hub().subMenusList[static_cast<size_t>(game::SubMenuNames::STORE)].get();
    ASSERT_TRUE(store && store->activeInHierarchy());
    GameObject* value = child(store, {"Balance", "Value"});
    ASSERT_TRUE(value);
    EXPECT_EQ(value->getComponent<engine::Label>()->text, "4321");
    EXPECT_EQ(labelsShowing("4321"), 2) << "the race screen's and the store's";
    EXPECT_EQ(labelsShowing("0"), 0) << "no stray zero";
    // A change while the store is open shows at once.
    record().TotalCoin = 4311;
    world_.runFrame();
    EXPECT_EQ(value->getComponent<engine::Label>()->text, "4311");
}

// The bot reacts slowly, so the racer crawls in the wrong form for a while on each new section:
// all that time the button the section wants blinks in the warning colour, and no other does.
TEST(RaceHudWarning, TheButtonTheSectionWantsIsTintedOnlyWhileTheRacerIsInTheWrongForm) {
    integration::HeadlessGame game(1.5f, 14);
    game::FormWarning* warning = game.world().findObjectOfType<game::FormWarning>();
    ASSERT_TRUE(warning);
    int wrongFrames = 0, warnedFrames = 0, litFrames = 0, lateFrames = 0, changes = 0;
    game::VehicleType form = game::VehicleType::Defualt;
    game.afterFrame = [&] {
        game::PlayerController* player = game::MConstants::CurrentSelectedPlayer.get();
        auto* catalogue = game::LevelsManager::instance.get();
        game::Level* level = catalogue ? catalogue->currentLevel() : nullptr;
        auto* layout = level ? level->gameObject().getComponent<game::TrackLayout>() : nullptr;
        if (!player || !layout || !player->Ismove) return;
        if (player->VehicleType != form) ++changes;
        form = player->VehicleType;
        const auto* section = layout->sectionAt(game::kPlayerLane, player->transform().position());
        const bool wrong = section && !section->suits(player->VehicleType);
        engine::Image* warned = warning->warned();
        // The HUD looks before the bot presses within a frame, so it may be one frame late.
        if (!wrong) {
            if (warned) ++lateFrames;
            return;
        }
        ++wrongFrames;
        if (!warned) {
            ++lateFrames;
            return;
        }
        ++warnedFrames;
        auto index = game::formIndex(game::formOfKind(section->kind));
        ASSERT_TRUE(index);
        EXPECT_EQ(warned, game::FormButtons::Instance->gameplaybtn[*index]->gameObject().getComponent<engine::Image>());
        if (warned->outlineColor == warning->warningColor) ++litFrames;
    };
    game.raceOnce(60);
    EXPECT_GT(wrongFrames, 60) << "the racer should have crawled in the wrong form";
    EXPECT_LE(lateFrames, 2 * changes) << "at most a frame late as a section starts and as the form changes";
    EXPECT_GE(warnedFrames, wrongFrames - 2 * changes);
    EXPECT_GT(litFrames, warnedFrames / 3) << "the warning blinks on";
    EXPECT_LT(litFrames, warnedFrames) << "and off";
}

}  // namespace
