// Adverts in the race scene as the game host runs it: the default house-advert script, the
// start-up probe against a server on the loopback address, and the bot.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/asset_directory.h"
#include "engine/core/world.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/ui_system.h"
#include "game/ads/house_adverts.h"
#include "game/ads/internet_check.h"
#include "game/ui/game_over_menu_manager.h"
#include "game/ui/reward_gage_system.h"
#include "services/ads/ad_sdk.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/integration/headless_game.h"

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

}  // namespace
