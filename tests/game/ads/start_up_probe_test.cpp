// The start-up gate: a real HTTP GET to a server the test starts on the loopback address.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/log.h"
#include "game/ads/ad_constants.h"
#include "game/ads/internet_check.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::test {
namespace {

using adsdk::AdKind;

// Checks that no advert is requested unless the probe got a good answer and the network itself
// then started. Each test sets the script and the probe address before it makes the ads object,
// since start-up runs from there, and then waits for the first analytics event or a log line as
// the sign that the verdict is in. Where nothing may load, more frames run after the verdict, so
// that a late request would still be counted. This helper sums the requests over the advert kinds
// for those checks.
int loadsOfAnyKind(const adsdk::AdSdk& sdk) {
    int total = 0;
    for (int k = 0; k < adsdk::kAdKindCount; ++k) total += sdk.loadRequests(static_cast<AdKind>(k));
    return total;
}

TEST_F(AdsWorld, OnlyAProbeThatGetsA2xxAnswerStartsTheNetwork) {
    struct Case {
        const char* name;
        std::function<std::string()> address;  // made fresh per case
        bool online;
    };
    platform_test::LoopbackServer failing(platform_test::LoopbackServer::Mode::Answer,
                                          platform_test::httpResponse(503, "Service Unavailable", "busy"));
    // A page larger than any body the client keeps: the status alone decides.
    platform_test::LoopbackServer large(platform_test::LoopbackServer::Mode::Answer,
                                        platform_test::httpResponse(200, "OK", std::string(20 << 20, 'p')));
    platform_test::RefusingPort closed;
    // The lambdas hold the servers by reference and read the port when called, so the servers are
    // declared before the table and live through the whole loop.
    const Case cases[] = {
        {"answers", [&] { return probeUrl(); }, true},
        {"answers with a 20 MB page", [&] { return "http://127.0.0.1:" + std::to_string(large.port()) + "/"; }, true},
        {"answers with an error status", [&] { return "http://127.0.0.1:" + std::to_string(failing.port()) + "/"; },
         false},
        {"closed port", [&] { return "http://127.0.0.1:" + std::to_string(closed.port()) + "/"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new network for each pass, so that started() and the load counts describe this case
        // alone.
        useScript(quickAdScript());
        // The wait below ends at the first event. One left from the previous pass would end it at
        // once and be read as this case's verdict.
        analytics.events.clear();
        InternetCheck::overrideProbeUrl(c.address());
        engine::LogCapture log;
        makeAdsObject();
        ASSERT_TRUE(pump([&] { return !analytics.events.empty(); }));
        EXPECT_EQ(
            analytics.events[0],
            (::test::SentEvent{"Ads_Analysis", {{engine::applicationVersion(), c.online ? "Net_True" : "Net_False"}}}));
        EXPECT_EQ(InternetCheck::Instance->isInternetAvailable, c.online);
        EXPECT_EQ(AdConstants::shouldShowRateMenu, c.online);
        if (c.online) {
            ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
            EXPECT_TRUE(log.contains("------Internet Available------"));
            EXPECT_TRUE(log.contains("------initializeMediation Available------"));
        } else {
            // Absence cannot be waited for, so the game runs 0.3 s past the verdict to give a
            // mistaken start time to show.
            pumpFor(0.3);
            EXPECT_TRUE(log.contains("------No Internet------"));
            EXPECT_FALSE(sdk->started());
            // Offline, even explicit requests load nothing.
            MediationAdsListener::instance->ShowBannerAd();
            MediationAdsListener::instance->ShowNativeBannerAd();
            EXPECT_EQ(loadsOfAnyKind(*sdk), 0);
            EXPECT_FALSE(AdsManager::instance->isAdReady());
            EXPECT_FALSE(AdsManager::instance->IsVideoAdAvailable());
        }
        // The next pass makes its own ads object, so this one is taken down first and a frame is
        // run without it. The pointer is cleared because it would otherwise refer to a destroyed
        // object.
        world.destroy(*ads);
        ads = nullptr;
        world.runFrame();
    }
}

// A server that accepts and never answers: the probe gives up after its time-out while the
// game's frames go on.
TEST_F(AdsWorld, ASilentServerTimesTheProbeOutWhileTheGameRuns) {
    platform_test::LoopbackServer silent(platform_test::LoopbackServer::Mode::Silent);
    InternetCheck::overrideProbeUrl("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
    // Set through the hook because the field has to be in place before the components wake. One
    // second keeps the test short and sets the time limits checked below.
    makeAdsObject([](engine::GameObject& ads) { ads.getComponent<InternetCheck>()->maxInternetCheckTimer = 1; });
    auto started = std::chrono::steady_clock::now();
    int frames = 0;
    ASSERT_TRUE(pump([&] {
        // pump tests its condition as it runs frames, so this counts how far the game got while
        // the probe was waiting.
        ++frames;
        return !analytics.events.empty();
    }));
    auto waited = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the verdict came from the time-out and not from an early failure,
    // with 100 ms of tolerance under the one second. The upper bound is half of pump's own 10 s
    // limit.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(5));
    // With a pause of about a millisecond between frames, a second has room for several hundred of
    // them, so 100 leaves a margin for a slow machine.
    EXPECT_GT(frames, 100) << "the frames stopped while the probe waited";
    EXPECT_EQ(analytics.events[0].parameters.begin()->second, "Net_False");
    EXPECT_FALSE(sdk->started());
}

TEST_F(AdsWorld, AFailedNetworkStartIsLoggedAndNothingIsLoaded) {
    adsdk::FillScript script = quickAdScript();
    script.startSucceeds = false;
    // A distinctive value that the log line awaited below must repeat, which shows that the age
    // comes from the script.
    script.userAge = 17;
    useScript(script);
    engine::LogCapture log;
    makeAdsObject();
    // Nothing will load here, so the log line is the signal that the network has reported its
    // start.
    ASSERT_TRUE(pump([&] { return log.contains("[HouseAds] OnSdkInitializedEvent, age:17"); }));
    pumpFor(0.3);
    EXPECT_TRUE(log.contains("[HouseAds] OnSdkInitializedEvent"));
    EXPECT_TRUE(
        log.contains("[HouseAds] OnSdkInitializedEvent, success:False, error: 2 The network could not be reached"));
    EXPECT_EQ(loadsOfAnyKind(*sdk), 0);
    // The probe was answered, but a network that did not start is not asked for views either:
    // it would refuse every load.
    EXPECT_TRUE(InternetCheck::Instance->isInternetAvailable);
    // Asks by both routes, the driver directly and then the facade, since each could reach the
    // network by itself.
    MediationAdsListener::instance->ShowBannerAd();
    MediationAdsListener::instance->ShowNativeBannerAd();
    AdsManager::instance->RequestBanner();
    AdsManager::instance->ShowHideNativeAd(true);
    pumpFor(0.3);
    EXPECT_EQ(sdk->loadRequests(AdKind::Banner), 0);
    EXPECT_EQ(sdk->loadRequests(AdKind::Native), 0);
}

}  // namespace
}  // namespace game::test
