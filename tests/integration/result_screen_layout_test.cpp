// The result screen as laid out on a portrait and a landscape screen, after a won and after a lost
// race: no two of its texts or controls overlap (the reward wheel's labels, the payout buttons,
// the coin effect, the counters), everything is on screen and clear of the advert banner, the
// stars of the band show after a won and a lost level alike, and the balance shows from the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ads/house_adverts.h"
#include "game/race/m_constants.h"
#include "game/shared/menu_names.h"
#include "game/ui/game_over_menu_manager.h"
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

class ResultScreenLayout : public RaceSceneWorld {
protected:
    GameObject* resultMenu() { return hub().gameOverMenu.get(); }
    // Shows the result of a race, as the finish does, and lets the stars come in.
    void showResult(bool won) {
        game::MConstants::isPlayerWin = won;
        hub().showMenu(game::MenuNames::GAME_OVER);
        world_.runFrames(150);
    }
    // The texts and controls the player sees on the result screen.
    std::vector<GameObject*> textsAndControls(GameObject* root) {
        std::vector<GameObject*> found;
        std::vector<GameObject*> pending{root};
        while (!pending.empty()) {
            GameObject* o = pending.back();
            pending.pop_back();
            if (!o->activeInHierarchy()) continue;
            auto* label = o->getComponent<engine::Label>();
            auto* button = o->getComponent<engine::Button>();
            if ((label && label->enabled() && !label->text.empty()) || (button && button->enabled()))
                found.push_back(o);
            for (engine::Transform* c : o->transform().children()) pending.push_back(&c->gameObject());
        }
        return found;
    }
    int starsShown() {
        int shown = 0;
        for (const auto& star : resultMenu()->getComponent<game::GameOverMenuManager>()->starsList)
            if (star && star->activeInHierarchy()) ++shown;
        return shown;
    }
};

TEST_F(ResultScreenLayout, TextsAndControlsStayApartOnScreenAndClearOfTheBannerWonOrLost) {
    ASSERT_TRUE(resultMenu());
    GameObject* banner = game::HouseAdverts::instance ? game::HouseAdverts::instance->bannerStrip.get() : nullptr;
    ASSERT_TRUE(banner);
    // The boosted coin effect is the widest of the two the payouts show, both in one place.
    GameObject* coinEffect = child(resultMenu(), {"Coin2xEffect"});
    GameObject* hint = child(resultMenu(), {"FailLayout", "Hint"});
    GameObject* next = resultMenu()->getComponent<game::GameOverMenuManager>()->btnNext.get();
    ASSERT_TRUE(coinEffect && hint && next);
    struct Case {
        bool won;
        int stars;
        size_t atLeast;  // texts and controls expected on screen
    };
    for (const Case& c : {Case{true, 3, 25}, Case{false, 3, 23}}) {
        showResult(c.won);
        coinEffect->setActive(true);
        EXPECT_EQ(starsShown(), c.stars);
        EXPECT_EQ(hint->activeInHierarchy(), !c.won);
        EXPECT_EQ(next->activeInHierarchy(), c.won);
        const std::vector<GameObject*> widgets = textsAndControls(resultMenu());
        EXPECT_GE(widgets.size(), c.atLeast);
        for (Vector2 screen : {integration::kScreen, Vector2{960, 540}}) {
            SCOPED_TRACE(std::string(c.won ? "won" : "lost") + " on " + std::to_string(int(screen.x)) + " x " +
                         std::to_string(int(screen.y)));
            const ScreenRect bannerRect = engine::layoutOf(*banner, screen).rect;
            for (size_t i = 0; i < widgets.size(); ++i) {
                const ScreenRect r = engine::layoutOf(*widgets[i], screen).rect;
                const std::string name = pathOf(widgets[i], resultMenu());
                EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y)
                    << name << " at " << describe(r);
                EXPECT_FALSE(r.overlaps(bannerRect))
                    << name << " at " << describe(r) << " under the banner";
                for (size_t j = 0; j < i; ++j) {
                    // A caption lies on its own button.
                    if (isAncestor(widgets[i], widgets[j]) || isAncestor(widgets[j], widgets[i])) continue;
                    const ScreenRect other = engine::layoutOf(*widgets[j], screen).rect;
                    EXPECT_FALSE(r.overlaps(other))
                        << name << " at " << describe(r) << " and " << pathOf(widgets[j], resultMenu()) << " at "
                        << describe(other);
                }
            }
        }
        coinEffect->setActive(false);
        hub().showMenu(game::MenuNames::GAME_PLAY);
        world_.runFrame();
    }
}

// The balance beside the wheel reads the player's stars as soon as the screen opens, before any
// payout rolls it on.
TEST_F(ResultScreenLayout, TheBalanceShowsAsTheScreenOpens) {
    record().TotalCoin = 4321;
    showResult(true);
    GameObject* value = child(resultMenu(), {"Balance", "Value"});
    ASSERT_TRUE(value);
    EXPECT_EQ(value->getComponent<engine::Label>()->text, "4321");
}

// "Advert coming up..." shows for a second before an interstitial: the wheel and its needle stay
// in view under it, portrait and landscape.
TEST_F(ResultScreenLayout, TheAdvertNoticeLeavesTheWheelInView) {
    showResult(true);
    GameObject* notice = resultMenu()->getComponent<game::GameOverMenuManager>()->ViewAdvertisment.get();
    GameObject* wheel = child(resultMenu(), {"RewardWheel"});
    ASSERT_TRUE(notice && wheel);
    notice->setActive(true);
    for (Vector2 screen : {integration::kScreen, Vector2{960, 540}}) {
        const ScreenRect n = engine::layoutOf(*notice, screen).rect;
        const ScreenRect w = engine::layoutOf(*wheel, screen).rect;
        EXPECT_FALSE(n.overlaps(w)) << "the notice at " << describe(n) << " covers the wheel at " << describe(w);
        EXPECT_TRUE(n.min.x >= 0 && n.min.y >= 0 && n.max.x <= screen.x && n.max.y <= screen.y) << describe(n);
    }
}

}  // namespace
