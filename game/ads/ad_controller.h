// A general-purpose ad controller kept next to the real advert path. It loads and shows no
// advert; it removes itself unless the designer switched it on (isInstanced), keeps the screen
// awake, turns reward outcomes into calls of the facade, and raises class-wide notifications.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "game/ads/ad_notification.h"

namespace game {

class InappReviewManager;

class AdController : public engine::Component {
public:
    enum class AdType { STATIC = 0, INTERSTITIAL = 1, REWARDED = 2, REWARDED_INTERSTITIAL = 3, NO_AD = 4 };
    enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2 };

    static inline engine::Handle<AdController> instance;

    static constexpr const char* kUnsetId = "Put the real value here";
    std::string sdkKey = kUnsetId;
    std::string StaticAdUnitId = kUnsetId;
    std::string InterstitialAdUnitId = kUnsetId;
    std::string RewardedAdUnitId = kUnsetId;
    std::string RewardedInterstitialAdUnitId = kUnsetId;
    std::string BannerAdUnitId = kUnsetId;
    std::string AdaptiveBannerAdUnitId = kUnsetId;
    std::string NativeAdUnitId = kUnsetId;
    bool isSmartBanner = false;
    bool showAppOpenAdOnInitialize = false;
    bool showBannerBackground = false;
    bool showAdsOnBecomeActive = false;
    bool surviveSceneLoads = true;
    int staticAdCount = 0;
    bool isInstanced = false;
    engine::Handle<InappReviewManager> iapInstance;  // the review-prompt holder

    // The advert types ChangeState asked for, oldest first (ShowAd shows nothing).
    std::vector<AdType> requestedAds;

    static inline AdNotification bannerLoadingFailedMethod, bannerLoadingSuccessfulMethod,
        adaptiveBannerLoadingFailedMethod, adaptiveBannerLoadingSuccessfulMethod, nativeBannerLoadingFailedMethod,
        nativeBannerShowMethod, gaveRewardMethod, reviewDialogMethod, noRewardedVideoMethod, cancelRewardedAdMethod,
        rewardedAdLoadMethod, rewardedAdLoadFailedMethod, rewardedAdShowingMethod, rewardedAdShowingFailedMethod,
        rewardedInterstitialAdLoadMethod, rewardedInterstitialAdLoadFailedMethod, rewardedInterstitialAdShowingMethod,
        rewardedInterstitialAdShowingFailedMethod;

    void awake() override;
    void start() override;

    void ChangeState();
    void ShowAdIfReady();
    void PromptRateMenu(bool ratePopUp);
    void NoAdAvailable();
    // Hands the reward outcome of the last video to the main thread, then forgets it.
    void DecideForReward();
    void GaveReward();
    void CancelReward();

    void ShowAd(AdType type) { requestedAds.push_back(type); }
    void LoadAd() {}
    void ShowBannerAd() {}
    void ShowAdaptiveBannerAd() {}
    void showNativeBannerAd() {}
    void HideBannerAd() {}
    void HideAdaptiveBannerAd() {}
    void hideNativeBannerAd() {}
    void DestroyBannerAd() {}
    void SetBannerPosition() {}
    bool IsStaticAdloaded() const { return false; }
    bool IsInterstitialLoaded() const { return false; }
    bool IsRewardedAdAvailable() const { return false; }
    bool IsRewardedInterstitialAdAvailable() const { return false; }

    static void reflect(engine::TypeBuilder<AdController>& type);
};

}  // namespace game
