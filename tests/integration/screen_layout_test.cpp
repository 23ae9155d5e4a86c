// Every screen laid out on the phones, tablets, windows and pages the game is played on: on the
// race screen before the start, while racing and once the race is lost, on the pause panel and
// the quit question, the result of a won and of a lost race, how to play, the store and the
// settings. Whatever takes input there
// is on screen, no two controls or texts overlap (a caption lies on its own control), every text
// fits its box, the advert banner keeps a gap from every control, and the form buttons are the
// largest controls of the race, a thumb wide (48 density-independent pixels: the window's and the
// page's pixels) at least.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/modal.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/toggle.h"
#include "game/ads/house_adverts.h"
#include "game/race/m_constants.h"
#include "game/shared/menu_names.h"
#include "game/ui/race_screen_mode.h"
#include "game/ui/reward_gage_system.h"
#include "tests/integration/race_scene_world.h"

namespace {

using engine::GameObject;
using engine::ScreenRect;
using engine::Vector2;
using integration::child;
using integration::describe;
using integration::isAncestor;
using integration::pathOf;
using integration::RaceSceneWorld;

// Portrait phones from the smallest to the largest, a tablet, the reference itself, landscape
// phones and windows, and desktop browser windows.
const Vector2 kScreens[] = {{360, 640},  {390, 844}, {412, 915},  {540, 960},  {768, 1024},
                            {960, 540},  {844, 390}, {1280, 720}, {1280, 800}, {1920, 1080}};
constexpr float kThumb = 48;      // the smallest a control is pressed by, on every screen
constexpr float kBannerGap = 8;   // between the banner and any control

std::string sizeName(Vector2 s) { return std::to_string(int(s.x)) + " x " + std::to_string(int(s.y)); }

template <class T>
bool hasEnabled(const GameObject& o) {
    const T* c = o.getComponent<T>();
    return c && c->enabled();
}
// What the player presses: buttons, and the sliders and switches they can move (the progress
// bars are sliders that only show).
bool isControl(const GameObject& o) {
    const auto* slider = o.getComponent<engine::Slider>();
    const auto* toggle = o.getComponent<engine::Toggle>();
    return hasEnabled<engine::Button>(o) || (slider && slider->enabled() && slider->interactable) ||
           (toggle && toggle->enabled() && toggle->interactable);
}
const engine::Label* textOf(const GameObject& o) {
    const engine::Label* label = o.getComponent<engine::Label>();
    return label && label->enabled() && !label->text.empty() ? label : nullptr;
}

class ScreenLayout : public RaceSceneWorld {
protected:
    GameObject* raceScreen() { return hub().menusList[0].get(); }
    GameObject* banner() {
        return game::HouseAdverts::instance ? game::HouseAdverts::instance->bannerStrip.get() : nullptr;
    }
    game::RaceScreenMode& mode() { return *raceScreen()->getComponent<game::RaceScreenMode>(); }
    std::vector<GameObject*> formButtons() {
        std::vector<GameObject*> buttons;
        for (auto& b : RaceSceneWorld::formButtons().gameplaybtn) buttons.push_back(&b->gameObject());
        return buttons;
    }
    // The race running with everything it may show at once: all eight forms, the current one
    // drawn bigger, the pause control and the power-ups.
    void racing() {
        ASSERT_TRUE(integration::tap(world_, child(raceScreen(), {"InstructionPanel", "StartButton"})));
        world_.runFrames(2);
        for (GameObject* b : formButtons()) b->setActive(true);
        mode().setEnabled(false);  // level 1 has no building: the power-ups are put up by hand
        mode().powerUpControls->setActive(true);
        // The largest stock a count can hold still fits its button.
        record().totalTornadoCount = record().totalLightBombCount = record().totalGorillaAttack = 2147483647;
        world_.runFrames(2);
    }

    // What takes input now and shows: controls and texts, each with its placement.
    struct Shown {
        GameObject* object;
        engine::WidgetLayout layout;
        bool control;
    };
    std::vector<Shown> shownOn(Vector2 screen) {
        std::vector<Shown> shown;
        for (GameObject* o : engine::inputLayer(world_).widgets) {
            bool control = isControl(*o);
            if (!control && !textOf(*o)) continue;
            shown.push_back({o, engine::layoutOf(*o, screen), control});
        }
        return shown;
    }

    // The checks every screen passes on every size; `what` names the screen in failures.
    void checkScreen(const std::string& what) {
        ASSERT_TRUE(banner());
        for (Vector2 screen : kScreens) {
            SCOPED_TRACE(what + " on " + sizeName(screen));
            const std::vector<Shown> shown = shownOn(screen);
            ASSERT_GE(shown.size(), 3u);
            ScreenRect bannerZone = engine::layoutOf(*banner(), screen).rect;
            bannerZone.min = bannerZone.min - Vector2{kBannerGap, kBannerGap};
            bannerZone.max = bannerZone.max + Vector2{kBannerGap, kBannerGap};
            for (size_t i = 0; i < shown.size(); ++i) {
                const Shown& a = shown[i];
                const ScreenRect& r = a.layout.rect;
                const std::string name = pathOf(a.object);
                EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= screen.x + 0.5f &&
                            r.max.y <= screen.y + 0.5f)
                    << name << " at " << describe(r) << " is cut off";
                if (a.control) {
                    EXPECT_GE(std::min(r.size().x, r.size().y), kThumb - 0.5f)
                        << name << " at " << describe(r) << " is smaller than a thumb";
                    if (a.object != banner() && !isAncestor(banner(), a.object))
                        EXPECT_FALSE(r.overlaps(bannerZone)) << name << " at " << describe(r) << " touches the banner";
                }
                if (const engine::Label* label = textOf(*a.object)) {
                    const Vector2 box{r.size().x / a.layout.pixelScale.x, r.size().y / a.layout.pixelScale.y};
                    engine::TextBlock block = engine::layoutText(*label, box);
                    EXPECT_TRUE(block.fits) << name << " \"" << label->text << "\" needs " << int(block.size.x) << " x "
                                            << int(block.size.y) << " in a box of " << int(box.x) << " x "
                                            << int(box.y);
                }
                for (size_t j = 0; j < i; ++j) {
                    const Shown& b = shown[j];
                    if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
                    EXPECT_FALSE(r.overlaps(b.layout.rect)) << name << " at " << describe(r) << " and "
                                                            << pathOf(b.object) << " at " << describe(b.layout.rect);
                }
            }
        }
    }
};

TEST_F(ScreenLayout, TheRaceScreenBeforeTheStartWhileRacingAndOnceLost) {
    checkScreen("the race screen before the start");

    racing();
    checkScreen("the race screen while racing");
    // The form buttons are the biggest thing to press while racing.
    for (Vector2 screen : kScreens) {
        SCOPED_TRACE(sizeName(screen));
        float smallestForm = 1e9f, largestOther = 0;
        for (const Shown& s : shownOn(screen)) {
            if (!s.control) continue;
            const float area = s.layout.rect.size().x * s.layout.rect.size().y;
            const std::vector<GameObject*> forms = formButtons();
            if (std::find(forms.begin(), forms.end(), s.object) != forms.end())
                smallestForm = std::min(smallestForm, area);
            else
                largestOther = std::max(largestOther, area);
        }
        EXPECT_GT(smallestForm, largestOther);
    }

    GameObject* stock = child(raceScreen(), {"PowerUpControls", "TornadoButton", "Stock"});
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->getComponent<engine::Label>()->text, "x 2147483647");

    hub().TutorialPanel->setActive(true);
    checkScreen("a tutorial stop");
    hub().TutorialPanel->setActive(false);

    hub().raceLostNotice->setActive(true);
    checkScreen("the race lost");
}

TEST_F(ScreenLayout, ThePausePanelAndTheQuitQuestion) {
    racing();
    GameObject* pause = child(raceScreen(), {"RacingControls", "PauseButton"});
    ASSERT_TRUE(integration::tap(world_, pause));
    checkScreen("the pause panel");
    ASSERT_TRUE(integration::tap(world_, child(raceScreen(), {"PausePanel", "Buttons", "ExitButton"})));
    checkScreen("the quit question");
}

TEST_F(ScreenLayout, TheStoreTheSettingsAndHowToPlay) {
    hub().ShowStore();
    world_.runFrames(2);
    checkScreen("the store");
    hub().CloseSubMenu();
    hub().ShowSetting();
    world_.runFrames(2);
    checkScreen("the settings");
    hub().CloseSubMenu();
    hub().HowToplayBtn();
    world_.runFrames(2);
    checkScreen("how to play");
}

// The result of a won and of a lost race with everything it may show at once: the new best time,
// the boosted coin effect at the largest payout the wheel makes, the advert notice and a
// developer build's +100 coins. The wheel's labels fit their boxes wherever the needle swings,
// the one under it drawn bigger.
TEST_F(ScreenLayout, TheResultScreenWonAndLost) {
    GameObject* result = hub().gameOverMenu.get();
    ASSERT_TRUE(result);
    GameObject* wheelObject = child(result, {"RewardWheel"});
    auto* wheel = wheelObject ? wheelObject->getComponent<game::RewardGageSystem>() : nullptr;
    ASSERT_TRUE(wheel && wheel->coin2xAnimation && wheel->multiplierTextsParent);
    int largestMultiplier = 0;
    for (const game::TriangleData& segment : wheel->rewardTrianglesData)
        largestMultiplier = std::max(largestMultiplier, segment.multiplier);
    std::string boosted = wheel->coin2xText;
    const std::string mark = "{coins}";
    ASSERT_NE(boosted.find(mark), std::string::npos);
    boosted.replace(boosted.find(mark), mark.size(), std::to_string(largestMultiplier * wheel->earnedCoins));

    for (bool won : {true, false}) {
        game::MConstants::isPlayerWin = won;
        hub().showMenu(game::MenuNames::GAME_OVER);
        world_.runFrames(150);  // the stars come in
        for (const std::vector<std::string>& shown :
             {std::vector<std::string>{"CompleteLayout", "BestTime"}, {"AdvertNotice"}, {"DeveloperCoins"}}) {
            GameObject* o = child(result, shown);
            ASSERT_TRUE(o) << shown.back();
            o->setActive(true);
        }
        GameObject* coins = wheel->coin2xAnimation.get();
        coins->setActive(true);
        coins->getComponent<engine::Label>()->setText(boosted);
        world_.runFrame();
        checkScreen(won ? "the result of a won race" : "the result of a lost race");

        // A full swing of the needle, each label checked as it is drawn (the first misfit is told).
        bool allFit = true;
        std::vector<bool> underTheNeedle(wheel->rewardTrianglesData.size(), false);
        for (int frame = 0; frame < 300 && allFit; ++frame) {
            world_.runFrame();
            underTheNeedle[size_t(wheel->GetCurrentTriangleIndex())] = true;
            for (engine::Transform* t : wheel->multiplierTextsParent->transform().children()) {
                const engine::Label* label = t->gameObject().getComponent<engine::Label>();
                ASSERT_TRUE(label);
                const engine::WidgetLayout place = engine::layoutOf(t->gameObject(), integration::kScreen);
                const Vector2 box{place.rect.size().x / place.pixelScale.x, place.rect.size().y / place.pixelScale.y};
                if (engine::layoutText(*label, box).fits) continue;
                allFit = false;
                ADD_FAILURE() << t->gameObject().name() << " \"" << label->text << "\" at " << label->fontSize
                              << " px does not fit its " << int(box.x) << " x " << int(box.y) << " box";
            }
        }
        if (allFit) {
            EXPECT_EQ(size_t(std::count(underTheNeedle.begin(), underTheNeedle.end(), true)), underTheNeedle.size())
                << "the needle did not pass over every segment";
        }
        hub().showMenu(game::MenuNames::GAME_PLAY);
        world_.runFrame();
    }
}

}  // namespace
