// The driver: the start-up loading, banner and native rules, retries and the hand-over of every
// network event to the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "game/ads/ads_manager.h"
#include "game/ads/bg_manager.h"
#include "game/ads/main_thread_queue.h"
#include "game/ads/mediation_ads_listener.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::test {
namespace {

using adsdk::AdKind;
using adsdk::LoadOutcome;

TEST_F(AdsWorld, OnlineStartUpLoadsEveryAdvertAndHidesTheNativeOneAtOnce) {
    engine::LogCapture log;
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    EXPECT_FALSE(sdk->display().nativeVisible) << "a native advert shows only when asked";
    EXPECT_TRUE(log.contains("Hide ad"));
    EXPECT_TRUE(log.contains("[HouseAds] OnBannerAdLoaded"));
    MediationAdsListener::instance->ShowNativeBannerAd();
    EXPECT_TRUE(sdk->display().nativeVisible);
    EXPECT_EQ(analytics.events.back(),
              (::test::SentEvent{"Ads_Analysis", {{engine::applicationVersion(), "ADMOB_BANNER"}}}));
    auto flags = sdk->privacyFlags();
    EXPECT_FALSE(flags.coppa);
    EXPECT_TRUE(flags.gdpr);
    EXPECT_FALSE(flags.ccpa);
}

TEST_F(AdsWorld, ABannerLoadedWhileNotWantedIsHiddenUntilShown) {
    makeAdsObject([](engine::GameObject& ads) { ads.getComponent<MediationAdsListener>()->showBannerOnLoad = false; });
    ASSERT_TRUE(pump(
        [&] { return MediationAdsListener::instance->isInterstitialAdAvaible && MConstants::ISNATIVE_AD_LOADED; }));
    pumpFor(0.1);
    EXPECT_FALSE(sdk->display().bannerVisible);
    MediationAdsListener::instance->ShowBannerAd();
    EXPECT_TRUE(sdk->display().bannerVisible);
    MediationAdsListener::instance->HideBannerAd();
    EXPECT_FALSE(sdk->display().bannerVisible);
}

// A failed view is asked for again after the full-screen back-off, counted per view: a network
// that fails at once gets a request storm otherwise.
TEST_F(AdsWorld, FailedBannerAndNativeLoadsAreAskedAgainAfterTheBackOff) {
    adsdk::FillScript script = quickAdScript();
    script.of(AdKind::Banner).outcomes = {LoadOutcome::Error, LoadOutcome::Error, LoadOutcome::Error, LoadOutcome::Fill,
                                          LoadOutcome::Error};
    script.of(AdKind::Native).outcomes = {LoadOutcome::NoFill, LoadOutcome::Fill};
    script.of(AdKind::Banner).loadSeconds = 0.001;
    script.of(AdKind::Native).loadSeconds = 0.001;
    useScript(script);
    engine::LogCapture log;
    makeAdsObject();
    std::vector<double> bannerLoads, nativeLoads;
    auto note = [&] {
        const double now = world.time().gameTime();
        while (static_cast<int>(bannerLoads.size()) < sdk->loadRequests(AdKind::Banner)) bannerLoads.push_back(now);
        while (static_cast<int>(nativeLoads.size()) < sdk->loadRequests(AdKind::Native)) nativeLoads.push_back(now);
        return everythingLoaded() && bannerLoads.size() >= 4;
    };
    ASSERT_TRUE(pump(note, std::chrono::seconds(60)));
    ASSERT_EQ(bannerLoads.size(), 4u);
    ASSERT_EQ(nativeLoads.size(), 2u);
    // The delays are 2, 4 and 8 s after each failure.
    const double slack = 0.5;  // the network answers on its own thread, in wall time
    EXPECT_NEAR(bannerLoads[1] - bannerLoads[0], 2, slack);
    EXPECT_NEAR(bannerLoads[2] - bannerLoads[1], 4, slack);
    EXPECT_NEAR(bannerLoads[3] - bannerLoads[2], 8, slack);
    EXPECT_NEAR(nativeLoads[1] - nativeLoads[0], 2, slack);
    EXPECT_TRUE(log.contains("[HouseAds] Banner ad Load to Failed with error code: 2 Network error"));
    EXPECT_TRUE(log.contains("[HouseAds] Native ad failed to load with error code: 204 No fill"));
    EXPECT_EQ(MediationAdsListener::instance->retryAttempt, 0) << "views do not count for the full-screen adverts";

    // A load reset the banner's count: the next failure waits 2 s again, and no sooner.
    pumpFor(0.2);  // the main thread hears of the load
    MediationAdsListener::instance->RequestBannerAd();
    const double failedAt = world.time().gameTime();
    ASSERT_TRUE(pump([&] { return sdk->loadRequests(AdKind::Banner) == 6; }, std::chrono::seconds(20)));
    EXPECT_NEAR(world.time().gameTime() - failedAt, 2, slack);
}

// An event of a banner view that has been replaced since is dropped on the main thread.
TEST_F(AdsWorld, AnEventForAReplacedBannerIsDropped) {
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    MediationAdsListener& driver = *MediationAdsListener::instance;
    engine::LogCapture log;
    driver.RequestBannerAd();
    auto& queue = *driver.gameObject().getComponent<MainThreadQueue>()->dispatcher();
    // The network has answered (on its thread) but the main thread has not run the reaction yet.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (queue.pendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(queue.pendingCount(), 1u);
    driver.RequestBannerAd();
    ASSERT_TRUE(pump([&] { return log.count("[HouseAds] OnBannerAdLoaded") >= 1; }));
    pumpFor(0.1);
    EXPECT_EQ(log.count("[HouseAds] OnBannerAdLoaded"), 1u);
    EXPECT_EQ(log.count("[HouseAds] Request_Banner "), 2u);
}

// Where the network has no thread (the browser page) the frame loop raises its events: the
// start-up chain and a paying video work the same, on the main thread, and an event raised
// outside a frame still reaches the game only through the main-thread queue.
TEST_F(AdsWorld, WithEventsFromTheFrameLoopAdvertsLoadPayAndReactOnlyThroughTheQueue) {
    adsdk::FillScript script = quickAdScript();
    script.of(AdKind::Rewarded).showSeconds = 0.5;  // only the opening is due when the loop first asks
    adsdk::AdSdk& network = useScript(script, adsdk::EventDelivery::HostLoop);
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    auto& queue = *MediationAdsListener::instance->gameObject().getComponent<MainThreadQueue>()->dispatcher();
    std::vector<std::thread::id> paidOn;
    AdsManager::instance->ShowRewardBasedVideo([&](bool paid) {
        if (paid) paidOn.push_back(std::this_thread::get_id());
    });
    // The video opens between frames: the driver's reaction waits in the queue for the next one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(network.deliverDueEvents(), 1u);
    EXPECT_EQ(queue.pendingCount(), 1u);
    EXPECT_FALSE(MConstants::adViewed);
    world.runFrame(1.0f / 60);
    EXPECT_TRUE(MConstants::adViewed);
    ASSERT_TRUE(pump([&] { return !paidOn.empty(); }));
    EXPECT_EQ(paidOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(AdsWorld, ManyInterstitialRequestsInARowGetEachEventOnce) {
    adsdk::FillScript script = quickAdScript();
    script.of(AdKind::Interstitial).outcomes = {LoadOutcome::Error, LoadOutcome::Fill};
    script.of(AdKind::Interstitial).loadSeconds = 0.05;
    useScript(script);
    makeAdsObject([](engine::GameObject& ads) { ads.getComponent<MediationAdsListener>()->loadRewardedAd = false; });
    ASSERT_TRUE(pump([&] { return sdk->loadRequests(AdKind::Interstitial) == 1; }));
    for (int i = 0; i < 5; ++i) MediationAdsListener::instance->RequestInterstitial();
    ASSERT_TRUE(pump([&] { return MediationAdsListener::instance->retryAttempt > 0; }));
    pumpFor(0.2);
    EXPECT_EQ(MediationAdsListener::instance->retryAttempt, 1) << "one failure, heard once";
}

TEST(MediationAdsListenerRetry, DelaysDoubleFromTwoSecondsAndStopGrowingAtSixtyFour) {
    const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int failures = 0; failures < 9; ++failures)
        EXPECT_FLOAT_EQ(MediationAdsListener::retryDelaySeconds(failures), expected[failures]) << failures;
}

// Five interstitial failures in a row, then a rewarded failure, then an interstitial success and
// another failure: each load comes the back-off's delay after the main thread heard the failure
// before it (the network's own answer time is not part of the delay).
TEST_F(AdsWorld, InterstitialAndRewardedFailuresShareOneBackOffThatASuccessResets) {
    adsdk::FillScript script = quickAdScript();
    script.of(AdKind::Interstitial).outcomes = {LoadOutcome::Error, LoadOutcome::Error, LoadOutcome::Error,
                                                LoadOutcome::Error, LoadOutcome::Error, LoadOutcome::Fill};
    script.of(AdKind::Rewarded).outcomes = {LoadOutcome::NoFill};
    script.of(AdKind::Interstitial).loadSeconds = 0.001;
    script.of(AdKind::Rewarded).loadSeconds = 0.001;
    useScript(script);
    makeAdsObject([](engine::GameObject& ads) { ads.getComponent<MediationAdsListener>()->loadRewardedAd = false; });
    std::vector<double> interstitialLoads, rewardedLoads;
    struct Heard {
        int attempt;
        double at;
    };
    std::vector<Heard> failures;  // each change of the failure count, as the main thread saw it
    int seenInterstitial = 0, seenRewarded = 0, lastAttempt = 0;
    bool rewardedAsked = false;
    auto note = [&] {
        MediationAdsListener* driver = MediationAdsListener::instance.get();
        double now = world.time().gameTime();
        while (seenInterstitial < sdk->loadRequests(AdKind::Interstitial))
            ++seenInterstitial, interstitialLoads.push_back(now);
        while (seenRewarded < sdk->loadRequests(AdKind::Rewarded)) ++seenRewarded, rewardedLoads.push_back(now);
        if (driver && driver->retryAttempt != lastAttempt) {
            lastAttempt = driver->retryAttempt;
            failures.push_back({lastAttempt, now});
        }
        // After the fifth failure, a rewarded request that fails too.
        if (!rewardedAsked && driver && driver->retryAttempt == 5) {
            rewardedAsked = true;
            driver->RequestRewardedAd();
        }
        return rewardedLoads.size() >= 3;
    };
    ASSERT_TRUE(pump(note, std::chrono::seconds(60)));
    ASSERT_GE(interstitialLoads.size(), 6u);
    // Failure counts as heard: 1-5 (interstitial), 6 (rewarded), 0 (the interstitial success),
    // 1 (the rewarded retry).
    std::vector<int> attempts;
    for (const Heard& h : failures) attempts.push_back(h.attempt);
    ASSERT_EQ(attempts, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 1}));
    const double frame = 1.0 / 60 + 1e-6;
    const double interstitialDelays[] = {2, 4, 8, 16, 32};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(interstitialLoads[i + 1] - failures[i].at, interstitialDelays[i], frame) << i;
    // The rewarded failure was the sixth in a row; the interstitial success reset the counter
    // before the rewarded retry at 64 s failed again, which then waited 2 s.
    EXPECT_NEAR(rewardedLoads[1] - failures[5].at, 64, frame);
    EXPECT_NEAR(rewardedLoads[2] - failures[7].at, 2, frame);
}

TEST_F(AdsWorld, BannerSizeScalesWithTheDensityInWholeStepsHalvesToEven) {
    struct Case {
        float dpi;
        int pixels;
    };
    const Case cases[] = {{240, 100}, {400, 100}, {560, 200}, {160, 50}, {480, 150}};
    for (const Case& c : cases) {
        engine::setScreenDensity(c.dpi);
        EXPECT_EQ(BgManager::bannerSizeToPixels(50), c.pixels) << c.dpi;
    }
    engine::resetDeviceInfo();
}

}  // namespace
}  // namespace game::test
