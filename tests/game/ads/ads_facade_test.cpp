// The facade: the remove-ads rule and the hand-off of a rewarded video's result.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "game/ads/ads_manager.h"
#include "game/ads/mediation_ads_listener.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::test {
namespace {

using adsdk::AdKind;

// Runs the adverts facade through frames of a test world, checking which requests reach the
// network and what the reward handlers hear. A test sets the script or the save's flag first, then
// makes the ads object, waits with pump for a state the main thread has seen, and only then calls
// AdsManager and compares request counts. Outcomes keeps each result with the thread it came on.
// Its handler captures the object's address, so an Outcomes must stay in place for as long as the
// facade may still call that handler.
struct Outcomes {
    std::vector<bool> heard;
    std::vector<std::thread::id> threads;
    std::function<void(bool)> handler() {
        return [this](bool success) {
            heard.push_back(success);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

TEST_F(AdsWorld, WithAdvertsRemovedOnlyTheRewardedVideoIsLoadedAndItStillPays) {
    // Must be set before the ads object is made: a facade that already exists does not follow a
    // later change in the save.
    removeAdsInSave = true;
    makeAdsObject();
    AdsManager& facade = *AdsManager::instance;
    ASSERT_TRUE(pump([&] { return facade.isAdReady(); }));
    // The rewarded video may be ready before a wrongly started load of another kind shows up, so a
    // few more frames run before the counts are read.
    pumpFor(0.2);
    EXPECT_TRUE(facade.removeAds);
    EXPECT_EQ(sdk->loadRequests(AdKind::Banner), 0);
    EXPECT_EQ(sdk->loadRequests(AdKind::Native), 0);
    EXPECT_EQ(sdk->loadRequests(AdKind::Interstitial), 0);
    EXPECT_EQ(sdk->loadRequests(AdKind::Rewarded), 1);

    // Every refused request leaves the screen empty.
    facade.RequestBanner();
    facade.ShowHideNativeAd(true);
    facade.ShowGamePlayInterstitialAd();
    facade.ShowVideoAd();
    facade.showStaticIntertial();
    EXPECT_FALSE(facade.IsVideoAdAvailable());
    EXPECT_FALSE(facade.IsInterstitialAdsAvailable());
    pumpFor(0.2);
    EXPECT_FALSE(sdk->display().bannerVisible);
    EXPECT_FALSE(sdk->display().nativeVisible);
    EXPECT_EQ(sdk->showRequests(AdKind::Interstitial), 0);

    Outcomes outcomes;
    facade.ShowRewardBasedVideo(outcomes.handler());
    ASSERT_TRUE(pump([&] { return !outcomes.heard.empty(); }));
    EXPECT_EQ(outcomes.heard, std::vector<bool>{true});
}

TEST_F(AdsWorld, RemovingAdvertsLaterInTheRunTakesEffectOnlyForAFacadeMadeAfterwards) {
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    AdsManager& facade = *AdsManager::instance;
    EXPECT_FALSE(facade.removeAds);
    // Changes the live save record while the facade runs. The facade keeps the value it was made
    // with, so its adverts stay available until DisabelAds sets its own flag.
    PlayerDataController::Instance->playerData->isRemoveAds = true;
    pumpFor(0.1);
    EXPECT_FALSE(facade.removeAds);
    EXPECT_TRUE(facade.IsVideoAdAvailable());
    facade.DisabelAds();
    EXPECT_TRUE(facade.removeAds);
}

TEST_F(AdsWorld, WithNoVideoLoadedTheHandlerHearsFalseAtOnceAndNoPopUpOpens) {
    adsdk::FillScript script = quickAdScript();
    script.of(AdKind::Rewarded).outcomes = {adsdk::LoadOutcome::NoFill};
    useScript(script);
    makeAdsObject();
    // A raised count means the main thread has heard a failed load, so the request below meets a
    // missing video and not one still loading.
    ASSERT_TRUE(pump([&] { return MediationAdsListener::instance->retryAttempt > 0; }));
    Outcomes outcomes;
    AdsManager::instance->ShowRewardBasedVideo(outcomes.handler());
    EXPECT_EQ(outcomes.heard, std::vector<bool>{false}) << "told before the call returned";
    EXPECT_EQ(outcomes.threads[0], std::this_thread::get_id());
    EXPECT_EQ(sdk->showRequests(AdKind::Rewarded), 0);
    EXPECT_FALSE(world.find("NoVideoPopup"));
}

TEST_F(AdsWorld, TheRewardReachesOnlyTheLastCallerOnceOnTheMainThread) {
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    AdsManager& facade = *AdsManager::instance;
    Outcomes first, second;
    // The facade holds one handler at a time. The second call replaces the first handler and hears
    // false at once, yet stays stored, so when the playing video pays, the same handler hears
    // true. That gives second {false, true} and first nothing.
    facade.ShowRewardBasedVideo(first.handler());
    facade.ShowRewardBasedVideo(second.handler());  // while the first plays: no video is ready
    EXPECT_EQ(second.heard, std::vector<bool>{false});
    ASSERT_TRUE(pump([&] { return second.heard.size() == 2; }));
    EXPECT_TRUE(MConstants::adViewed);
    // The handler is used up by the first outcome, so the extra one sent after this pause must
    // leave the list at two entries. This 0.3 s and the 0.3 s further down add up to 0.6 s, just
    // past the half second after which adViewed is cleared.
    pumpFor(0.3);
    facade.MediationRewardedAdCallBack(true);  // a second outcome for the same video
    EXPECT_TRUE(first.heard.empty());
    EXPECT_EQ(second.heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(second.threads[0], std::this_thread::get_id());
    EXPECT_TRUE(AdConstants::sawCompleteRewardedAd);
    pumpFor(0.3);
    EXPECT_FALSE(MConstants::adViewed) << "cleared half a second after the reward";
}

// A handler that asks for another video from inside its own outcome keeps the new request's
// handler: clearing it after the call would leave the second video paying nobody.
TEST_F(AdsWorld, AHandlerStoredDuringItsOwnOutcomeSurvivesIt) {
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    AdsManager& facade = *AdsManager::instance;
    Outcomes again;
    std::vector<bool> first;
    facade.ShowRewardBasedVideo([&](bool success) {
        first.push_back(success);
        if (success) facade.ShowRewardBasedVideo(again.handler());  // "watch another"
    });
    ASSERT_TRUE(pump([&] { return first.size() == 1; }));
    EXPECT_EQ(first, std::vector<bool>{true});
    // The next outcome, before any frame runs, reaches the handler stored during the first.
    const std::size_t heardBefore = again.heard.size();
    // Compared with heardBefore and not with zero, because the nested request may already have
    // told this handler false if the next video had not loaded yet. What counts is exactly one
    // more entry, and that it is true.
    facade.MediationRewardedAdCallBack(true);
    ASSERT_EQ(again.heard.size(), heardBefore + 1);
    EXPECT_TRUE(again.heard.back());
    EXPECT_EQ(first.size(), 1u) << "the first handler ran once";
}

TEST_F(AdsWorld, AVideoSkippedBeforeItsEndRewardsNobody) {
    adsdk::FillScript script = quickAdScript();
    // Longer than the two waits after the show put together, at most 10 s each, so the video
    // cannot reach its end and pay before it is closed.
    script.of(AdKind::Rewarded).showSeconds = 30;
    useScript(script);
    sdk->setPlayerControlled(true);
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    Outcomes outcomes;
    AdsManager::instance->ShowRewardBasedVideo(outcomes.handler());
    ASSERT_TRUE(pump([&] { return MConstants::adViewed; }));
    EXPECT_TRUE(sdk->closeFullScreen());
    // The driver loads the next video once the skipped one has closed.
    ASSERT_TRUE(pump([&] { return sdk->loadRequests(AdKind::Rewarded) == 2 && AdsManager::instance->isAdReady(); }));
    // The second load follows the close, so by now a reward for the skipped video would have been
    // heard.
    EXPECT_TRUE(outcomes.heard.empty());
    EXPECT_TRUE(MConstants::adViewed) << "a video closed without reward leaves the flag set";
}

TEST_F(AdsWorld, AGameplayInterstitialWithNoneLoadedShowsNothingAndStartsNoLoad) {
    adsdk::FillScript script = quickAdScript();
    script.of(AdKind::Interstitial).outcomes = {adsdk::LoadOutcome::Error};
    useScript(script);
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return MediationAdsListener::instance->retryAttempt > 0; }));
    // Taken after the failure was heard. The first retry comes 2 s later, well outside the 0.2 s
    // run below, so any increase would come from the show request itself.
    int loads = sdk->loadRequests(AdKind::Interstitial);
    AdsManager::instance->ShowGamePlayInterstitialAd();
    pumpFor(0.2);
    EXPECT_EQ(sdk->showRequests(AdKind::Interstitial), 0);
    EXPECT_EQ(sdk->loadRequests(AdKind::Interstitial), loads);
}

TEST_F(AdsWorld, ShownInterstitialClosesAndTheNextOneIsLoaded) {
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    EXPECT_TRUE(AdsManager::instance->isInterstitialAdAvaible());
    AdsManager::instance->ShowGamePlayInterstitialAd();
    // The flag has to be seen rising first: the next wait asks for it to be false, which could
    // already hold before the advert opened.
    ASSERT_TRUE(pump([&] { return MConstants::adViewed; }));
    ASSERT_TRUE(pump([&] { return !MConstants::adViewed && sdk->interstitial().isLoaded(); }));
    EXPECT_EQ(sdk->showRequests(AdKind::Interstitial), 1);
    // One load at start-up and one after the shown advert closed.
    EXPECT_EQ(sdk->loadRequests(AdKind::Interstitial), 2);
}

}  // namespace
}  // namespace game::test
