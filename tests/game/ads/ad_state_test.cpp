// Shared ad state, the template controller and the native-advert panel.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/ads/custom_native_controller.h"
#include "game/device/inapp_review_manager.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::test {
namespace {

using S = AdConstants::States;
using T = AdController::AdType;

// The fixture points the preferences at a path in a newly emptied folder, so nothing has been
// stored when these queries run. The answers are therefore the defaults.
TEST_F(AdsWorld, AnEmptyPreferenceStoreAnswersTrueToEveryQuery) {
    EXPECT_TRUE(AdConstants::userConsentFunc());
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
    EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
}

// Waits for the adverts first, so that there is a banner on screen to hide. The two queries that
// were not switched off must stay true after the file is reopened, which shows that each switch is
// stored apart from the others.
TEST_F(AdsWorld, SwitchingOffLastsAcrossARestartAndHidesTheBanner) {
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    AdConstants::disableAds();
    AdConstants::userHasRatedApp();
    EXPECT_FALSE(sdk->display().bannerVisible);
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
    // A new run reads the file afresh.
    AdConstants::usePreferenceFile((folder / "preferences.json").string());
    EXPECT_FALSE(AdConstants::shouldDisplayAds());
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
    EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
    EXPECT_TRUE(AdConstants::userConsentFunc());
}

// The object must be gone after one frame, and the static instance must not be left pointing at
// it.
TEST_F(AdsWorld, ATemplateControllerNotSwitchedOnRemovesItsObject) {
    engine::GameObject* placed = nullptr;
    {
        engine::World::Construction batch(world);
        placed = &world.createObject("AdController");
        placed->addComponent<AdController>();  // isInstanced stays false
    }
    // A handle tests false once its object is destroyed, so it can still be asked after the frame,
    // when the raw pointer may no longer be used.
    engine::Handle<engine::GameObject> handle(placed);
    world.runFrame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(AdController::instance);
}

TEST_F(AdsWorld, TheTemplateControllerAlternatesOnPauseAndPassesRewardOutcomesToTheFacade) {
    makeAdsObject();
    AdController* controller = nullptr;
    {
        engine::World::Construction batch(world);
        controller = &world.createObject("AdController").addComponent<AdController>();
        // Set while the batch is still open, before the controller comes to life; a controller
        // that starts with the flag false removes its own object.
        controller->isInstanced = true;
    }
    world.runFrame();
    ASSERT_EQ(AdController::instance.get(), controller);
    EXPECT_EQ(engine::screenSleepTimeout(), engine::ScreenSleepTimeout::NeverSleep);
    EXPECT_EQ(controller->iapInstance.get(), controller->gameObject().getComponent<InappReviewManager>());
    EXPECT_TRUE(controller->iapInstance);
    // The sleep timeout is read through a free function and does not belong to the world, so it is
    // reset here to keep it from reaching later tests.
    engine::resetDeviceInfo();

    // The flag is copied to showAdsOnBecomeActive before each state is acted on. Only the two
    // OnBecomeActive steps differ in nothing else, so that pair isolates its effect.
    struct Step {
        S state;
        bool onBecomeActive;
    };
    const Step steps[] = {{S::OnPause, false},       {S::OnPause, false},    {S::OnPause, false},
                          {S::OnPause, false},       {S::OnGameOver, false}, {S::OnBecomeActive, false},
                          {S::OnBecomeActive, true}, {S::OnMainMenu, false}, {S::OnRewardedInterstitial, false},
                          {S::OnRewarded, false}};
    for (const Step& step : steps) {
        AdConstants::currentState = step.state;
        controller->showAdsOnBecomeActive = step.onBecomeActive;
        controller->ChangeState();
    }
    // Ten steps leave eight requests, so two of them ask for nothing. The four pauses give the
    // first four entries, interstitial and static in turn.
    EXPECT_EQ(controller->requestedAds,
              (std::vector<T>{T::INTERSTITIAL, T::STATIC, T::INTERSTITIAL, T::STATIC, T::INTERSTITIAL, T::STATIC,
                              T::STATIC, T::REWARDED_INTERSTITIAL}));

    std::vector<bool> heard;
    int gave = 0, cancelled = 0;
    auto gaveId = AdController::gaveRewardMethod.add([&] { ++gave; });
    auto cancelId = AdController::cancelRewardedAdMethod.add([&] { ++cancelled; });
    engine::LogCapture log;
    // The size checked before the frame counts earlier passes only: 0 in the first, and 1 in the
    // second because the first pass's true has arrived by then. Both outcomes thus wait for
    // runFrame, while sawRewarded is cleared at once.
    for (bool sawRewarded : {true, false}) {
        AdsManager::instance->rewardCallBack = [&](bool success) { heard.push_back(success); };
        AdConstants::sawRewarded = sawRewarded;
        controller->DecideForReward();
        EXPECT_FALSE(AdConstants::sawRewarded);
        EXPECT_EQ(heard.size(), static_cast<size_t>(sawRewarded ? 0 : 1)) << "handed to the next frame";
        world.runFrame();
    }
    // Both events are static and their handlers hold references to locals of this test, so they
    // must be removed before it returns.
    AdController::gaveRewardMethod.remove(gaveId);
    AdController::cancelRewardedAdMethod.remove(cancelId);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(gave, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(log.contains("-------- Gave Reward --------"));
    EXPECT_TRUE(log.contains("-------- Reward Skipped --------"));
}

TEST_F(AdsWorld, ANativePanelShowsTheNativeAdvertInsteadOfTheBanner) {
    makeAdsObject();
    ASSERT_TRUE(pump([&] { return everythingLoaded(); }));
    engine::GameObject* panel = nullptr;
    {
        engine::World::Construction batch(world);
        panel = &world.createObject("LoadingPanel");
        // Switched off before the component is added, so that the swap comes from setActive(true)
        // below and not from the end of the batch. The display is checked straight after each
        // setActive, with no frame in between.
        panel->setActive(false);
        panel->addComponent<CustomNativeController>();
    }
    panel->setActive(true);
    EXPECT_TRUE(sdk->display().nativeVisible);
    EXPECT_FALSE(sdk->display().bannerVisible);
    panel->setActive(false);
    EXPECT_FALSE(sdk->display().nativeVisible);
    EXPECT_TRUE(sdk->display().bannerVisible);
}

}  // namespace
}  // namespace game::test
