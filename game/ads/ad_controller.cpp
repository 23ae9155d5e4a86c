/*
 * Turns the shared screen state into advert requests, passes reward outcomes to the facade and
 * then to the class-wide notifications, and holds back the rate prompt once its stored switch is
 * off. ChangeState reads AdConstants::currentState, so callers set the state first.
 * DecideForReward reads AdConstants::sawRewarded, so that flag must be set before it runs; the
 * outcome then travels through the main-thread queue to GaveReward or CancelReward.
 */
#include "game/ads/ad_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ads_manager.h"
#include "game/ads/main_thread_queue.h"
#include "game/device/inapp_review_manager.h"

namespace game {

void AdController::reflect(engine::TypeBuilder<AdController>& type) {
    type.field("sdkKey", &AdController::sdkKey)
        .field("StaticAdUnitId", &AdController::StaticAdUnitId)
        .field("InterstitialAdUnitId", &AdController::InterstitialAdUnitId)
        .field("RewardedAdUnitId", &AdController::RewardedAdUnitId)
        .field("RewardedInterstitialAdUnitId", &AdController::RewardedInterstitialAdUnitId)
        .field("BannerAdUnitId", &AdController::BannerAdUnitId)
        .field("AdaptiveBannerAdUnitId", &AdController::AdaptiveBannerAdUnitId)
        .field("NativeAdUnitId", &AdController::NativeAdUnitId)
        .field("isSmartBanner", &AdController::isSmartBanner)
        .field("showAppOpenAdOnInitialize", &AdController::showAppOpenAdOnInitialize)
        .field("showBannerBackground", &AdController::showBannerBackground)
        .field("showAdsOnBecomeActive", &AdController::showAdsOnBecomeActive)
        .field("surviveSceneLoads", &AdController::surviveSceneLoads)
        .field("isInstanced", &AdController::isInstanced)
        .operation("ChangeState", &AdController::ChangeState)
        .operation("ShowAdIfReady", &AdController::ShowAdIfReady)
        .operation("PromptRateMenu", &AdController::PromptRateMenu)
        .operation("NoAdAvailable", &AdController::NoAdAvailable);
}

void AdController::awake() {
    // The flag starts false, so a component left at its defaults takes its whole game object with
    // it, and instance is not set.
    if (!isInstanced) {
        world().destroy(gameObject());
        return;
    }
    instance = this;
}

void AdController::start() {
    engine::setScreenSleepTimeout(engine::ScreenSleepTimeout::NeverSleep);
    InappReviewManager* review = gameObject().getComponent<InappReviewManager>();
    // A review manager already on the object is reused; adding one unconditionally would leave
    // two.
    iapInstance = review ? review : &gameObject().addComponent<InappReviewManager>();
    if (surviveSceneLoads) world().dontDestroyOnLoad(gameObject());
}

void AdController::ChangeState() {
    using S = AdConstants::States;
    switch (AdConstants::currentState) {
        case S::OnGameOver: ShowAd(AdType::INTERSTITIAL); break;
        case S::OnBecomeActive:
            if (showAdsOnBecomeActive) ShowAd(AdType::STATIC);
            break;
        case S::OnPlaying:
        case S::OnMainMenu:
        case S::OnHalfSummaryMenu: ShowAd(AdType::STATIC); break;
        case S::OnPause:
            // Pauses alternate: a count of 0 asks for an interstitial, 1 for a static advert, 2
            // for an interstitial again. The count goes up on every pause, whichever kind was
            // requested.
            ShowAd(staticAdCount % 2 == 0 ? AdType::INTERSTITIAL : AdType::STATIC);
            staticAdCount += 1;
            break;
        case S::OnRewardedInterstitial: ShowAd(AdType::REWARDED_INTERSTITIAL); break;
        case S::OnMoreGames:
        case S::Default:
        case S::OnRewarded:
        case S::InternetCheck: break;
    }
}

void AdController::ShowAdIfReady() {
    // Only clears the flag; with the advert switch stored as 0 the flag keeps its value.
    if (AdConstants::shouldDisplayAds() && AdConstants::IsAdWasShowing) AdConstants::IsAdWasShowing = false;
}

// The argument is ignored: the stored rate switch alone decides, so nothing is raised after
// userHasRatedApp.
void AdController::PromptRateMenu(bool) {
    if (AdConstants::shouldDisplayRateMenu() && reviewDialogMethod.hasHandlers()) reviewDialogMethod.raise();
}

void AdController::NoAdAvailable() {
    engine::Log::write("-------- No Rewarded Ad Available --------");
    if (noRewardedVideoMethod.hasHandlers()) noRewardedVideoMethod.raise();
}

void AdController::DecideForReward() {
    // Copied before posting because the flag is cleared below; a task reading the flag later would
    // find false and cancel an earned reward.
    bool rewarded = AdConstants::sawRewarded;
    MainThreadQueue* queue = MainThreadQueue::Instance.get();
    if (!queue) queue = &gameObject().addComponent<MainThreadQueue>();
    // The task holds a handle, not a bare pointer, since the controller may be gone when it runs;
    // the outcome is then dropped.
    queue->dispatcher()->post([self = engine::Handle<AdController>(this), rewarded] {
        if (AdController* controller = self.get()) rewarded ? controller->GaveReward() : controller->CancelReward();
    });
    AdConstants::sawRewarded = false;
}

void AdController::GaveReward() {
    engine::Log::write("-------- Gave Reward --------");
    // The facade pays the waiting caller before the general handlers hear of it; either step works
    // without the other.
    if (AdsManager* facade = AdsManager::instance.get()) facade->MediationRewardedAdCallBack(true);
    if (gaveRewardMethod.hasHandlers()) gaveRewardMethod.raise();
}

void AdController::CancelReward() {
    engine::Log::write("-------- Reward Skipped --------");
    if (AdsManager* facade = AdsManager::instance.get()) facade->MediationRewardedAdCallBack(false);
    if (cancelRewardedAdMethod.hasHandlers()) cancelRewardedAdMethod.raise();
}

}  // namespace game
