// Adverts in the race scene as the game host runs it: the default house-advert script, the
// start-up probe against a server on the loopback address, and the bot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/asset_directory.h"
#include "engine/core/world.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget_order.h"
#include "game/ads/bg_manager.h"
#include "game/ads/house_adverts.h"
#include "game/ads/internet_check.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/ui/game_over_menu_manager.h"
#include "game/ui/reward_gage_system.h"
#include "services/ads/ad_sdk.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/integration/headless_game.h"
#include "tests/integration/race_scene_world.h"

namespace {

using adsdk::AdKind;

struct AdvertisedRace : ::testing::Test {
    AdvertisedRace() { adsdk::AdSdk::install(&network); }
    ~AdvertisedRace() override {
        game::InternetCheck::overrideProbeUrl("");
        adsdk::AdSdk::install(nullptr);
    }
    // Declared first so that it outlives the game, whose ads object holds its views.
    adsdk::AdSdk network{adsdk::FillScript::fromFile(engine::assetPath("ads/house_adverts.json"))};
};

TEST_F(AdvertisedRace, AWonRaceShowsTheAdvertNoticeAndTheWheelsVideoPaysItsMultiplier) {
    platform_test::LoopbackServer probe(platform_test::LoopbackServer::Mode::Answer,
                                        platform_test::httpResponse(200, "OK", "<html></html>"));
    game::InternetCheck::overrideProbeUrl("http://127.0.0.1:" + std::to_string(probe.port()) + "/");
    integration::HeadlessGame game(0.3f, 0, app::AutoplayBot::PowerUps::None, /*watchVideo=*/true);
    bool noticeShown = false;
    game.afterFrame = [&] {
        auto* result = game.world().findObjectOfType<game::GameOverMenuManager>(true);
        if (result && result->ViewAdvertisment && result->ViewAdvertisment->activeInHierarchy()) noticeShown = true;
    };
    int balanceBefore = game.record()->TotalCoin;
    auto report = game.raceOnce();
    ASSERT_TRUE(report.has_value());
    ASSERT_TRUE(report->won);
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(network.showRequests(AdKind::Rewarded), 1);

    auto* wheel = game.world().findObjectOfType<game::RewardGageSystem>(true);
    ASSERT_NE(wheel, nullptr);
    const auto& segment = wheel->rewardTrianglesData.at(static_cast<size_t>(wheel->GetCurrentTriangleIndex()));
    const int payout = segment.multiplier * wheel->earnedCoins;
    EXPECT_GT(segment.multiplier, 0);
    EXPECT_EQ(report->videoPayout, payout);
    EXPECT_EQ(report->balance, balanceBefore + payout);
}

// In the window the interstitial stays until its close control is pressed; the bot presses it,
// so the next race is set up (the race is only reported then).
TEST_F(AdvertisedRace, WhenThePlayerClosesAdvertsTheBotClosesTheInterstitialAndRacesOn) {
    platform_test::LoopbackServer probe(platform_test::LoopbackServer::Mode::Answer,
                                        platform_test::httpResponse(200, "OK", "<html></html>"));
    game::InternetCheck::overrideProbeUrl("http://127.0.0.1:" + std::to_string(probe.port()) + "/");
    network.setPlayerControlled(true);
    integration::HeadlessGame game(0.3f);
    bool interstitialUp = false;
    game.afterFrame = [&] {
        auto screen = network.display().fullScreen;
        if (screen && screen->kind == AdKind::Interstitial) interstitialUp = true;
    };
    auto report = game.raceOnce();
    ASSERT_TRUE(report.has_value()) << "the race never reached the next start";
    EXPECT_TRUE(interstitialUp);
    EXPECT_EQ(network.showRequests(AdKind::Interstitial), 1);
    EXPECT_FALSE(network.display().fullScreen);
}

// The interstitial covers the result screen: Escape must not answer the result hidden under it
// (that took the plain payout unseen), and once the close control is offered Escape closes the
// advert, leaving the result to the player.
TEST_F(AdvertisedRace, EscapeClosesTheInterstitialOnlyOnceItIsClosableAndNeverReachesTheResult) {
    platform_test::LoopbackServer probe(platform_test::LoopbackServer::Mode::Answer,
                                        platform_test::httpResponse(200, "OK", "<html></html>"));
    game::InternetCheck::overrideProbeUrl("http://127.0.0.1:" + std::to_string(probe.port()) + "/");
    network.setPlayerControlled(true);
    // A bot slower than the advert notice, so that the result is still unanswered under the advert.
    integration::HeadlessGame game(3.0f);
    auto resultShown = [&] {
        auto* result = game.world().findObjectOfType<game::GameOverMenuManager>(true);
        return result && result->gameObject().activeInHierarchy();
    };
    enum class Step { Waiting, EscapedEarly, EscapedWhenClosable, Done } step = Step::Waiting;
    int balanceUnderTheAdvert = -1;
    game.afterFrame = [&] {
        auto screen = network.display().fullScreen;
        // What the player sees: the advert's panel and its close control, as this frame drew them
        // from the network's state. The network's own closable flag is read later on its clock, so
        // on a slow frame it can turn true while this frame's panel still has no close control.
        game::HouseAdverts* adverts = game::HouseAdverts::instance.get();
        const bool interstitial = screen && screen->kind == AdKind::Interstitial && adverts && adverts->fullScreenUp();
        const bool closeOffered = interstitial && adverts->closeButton && adverts->closeButton->activeInHierarchy();
        auto& ui = engine::UiSystem::of(game.world());
        switch (step) {
            case Step::Waiting:
                if (!interstitial || closeOffered) return;
                balanceUnderTheAdvert = game.record()->TotalCoin;
                ui.keyDown(engine::kKeyEscape);
                step = Step::EscapedEarly;
                return;
            case Step::EscapedEarly:
                EXPECT_TRUE(interstitial) << "Escape closed the advert before its close control showed";
                EXPECT_TRUE(resultShown());
                EXPECT_EQ(game.record()->TotalCoin, balanceUnderTheAdvert) << "the hidden result was answered";
                if (!closeOffered) return;
                ui.keyDown(engine::kKeyEscape);  // on the close control's first frame, before the bot's reaction
                step = Step::EscapedWhenClosable;
                return;
            case Step::EscapedWhenClosable:
                EXPECT_FALSE(interstitial) << "Escape did not close the advert";
                EXPECT_TRUE(resultShown());
                EXPECT_EQ(game.record()->TotalCoin, balanceUnderTheAdvert);
                step = Step::Done;
                return;
            case Step::Done: return;
        }
    };
    auto report = game.raceOnce();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(step, Step::Done);
}

TEST_F(AdvertisedRace, WithTheProbeAtAClosedPortNoAdvertIsAskedForAndTheRacePlays) {
    platform_test::RefusingPort closed;
    game::InternetCheck::overrideProbeUrl("http://127.0.0.1:" + std::to_string(closed.port()) + "/");
    integration::HeadlessGame game(0.3f, 0, app::AutoplayBot::PowerUps::None, /*watchVideo=*/true);
    auto report = game.raceOnce();
    ASSERT_TRUE(report.has_value());
    EXPECT_FALSE(network.started());
    for (int k = 0; k < adsdk::kAdKindCount; ++k) EXPECT_EQ(network.loadRequests(static_cast<AdKind>(k)), 0) << k;
    EXPECT_EQ(report->videoPayout, -1) << "no video to watch: the bot took the plain payout";
    EXPECT_EQ(report->balance, game.record()->TotalCoin);
}

// While the loading panel is up the native advert takes the banner's place, standing on a
// backdrop that frames it on the screen; HideNativeBg takes the backdrop away and leaves the advert.
TEST_F(AdvertisedRace, TheNativeAdvertStandsOnItsBackdropWhichHideNativeBgTakesAwayAlone) {
    platform_test::LoopbackServer probe(platform_test::LoopbackServer::Mode::Answer,
                                        platform_test::httpResponse(200, "OK", "<html></html>"));
    game::InternetCheck::overrideProbeUrl("http://127.0.0.1:" + std::to_string(probe.port()) + "/");
    game::MConstants::ISNATIVE_AD_LOADED = false;
    integration::HeadlessGame game(0.3f);
    engine::World& world = game.world();
    // The network answers on its own clock.
    auto pumpUntil = [&](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(pumpUntil([] { return game::MConstants::ISNATIVE_AD_LOADED; }));

    game::BgManager* backdrops = game::BgManager::instance.get();
    game::HouseAdverts* adverts = game::HouseAdverts::instance.get();
    ASSERT_NE(backdrops, nullptr) << "the ads object holds no backdrop panels";
    ASSERT_NE(adverts, nullptr);
    EXPECT_EQ(&backdrops->gameObject(), &adverts->gameObject()) << "kept with the adverts across scene loads";
    engine::UiRect* backdrop = backdrops->rectTransformBottomLeftNative.get();
    ASSERT_NE(backdrop, nullptr);
    engine::GameObject& native = *adverts->nativePanel;
    EXPECT_FALSE(backdrop->gameObject().activeInHierarchy()) << "a backdrop with no advert on it";

    engine::GameObject& loading = *game::GameManager::Instance->loading;
    loading.setActive(true);
    ASSERT_TRUE(pumpUntil([&] { return native.activeInHierarchy(); }));
    EXPECT_TRUE(backdrop->gameObject().activeInHierarchy());

    // Drawn under the whole advert, and around it with the margins, on the screen.
    auto* canvas = native.getComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::GameObject*> order = engine::widgetsInDrawOrder(*canvas);
    auto drawn = [&](const engine::GameObject* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
    for (engine::UiRect* part : native.getComponentsInChildren<engine::UiRect>())
        if (&part->gameObject() != &backdrop->gameObject() && &part->gameObject() != &native)
            EXPECT_LT(drawn(&backdrop->gameObject()), drawn(&part->gameObject())) << part->gameObject().name();
    for (engine::Vector2 screen : {engine::Vector2{540, 960}, engine::Vector2{360, 640}, engine::Vector2{960, 540}}) {
        const engine::ScreenRect frame = engine::layoutOf(backdrop->gameObject(), screen).rect;
        const engine::ScreenRect card = engine::layoutOf(native, screen).rect;
        SCOPED_TRACE(integration::describe(frame) + " around " + integration::describe(card));
        EXPECT_LT(frame.min.x, card.min.x);
        EXPECT_LT(frame.min.y, card.min.y);
        EXPECT_GT(frame.max.x, card.max.x);
        EXPECT_GT(frame.max.y, card.max.y);
        EXPECT_GE(frame.min.x, -0.5f);
        EXPECT_LE(frame.max.x, screen.x + 0.5f);
    }

    backdrops->HideNativeBg();
    world.runFrame();
    EXPECT_FALSE(backdrop->gameObject().activeInHierarchy());
    EXPECT_TRUE(native.activeInHierarchy()) << "the advert went with its backdrop";

    loading.setActive(false);
    ASSERT_TRUE(pumpUntil([&] { return !native.activeInHierarchy(); }));
}

}  // namespace
