// The mediation driver: the only code that talks to the ad network once it has started. It owns
// the banner and native views, loads and shows the interstitial and the rewarded video, reacts
// to every network event, retries failed loads (after 2, 4, 8, 16, 32 and then 64 s: one counter
// for both full-screen adverts, one each for the banner and the native view) and hands an earned
// reward to the facade.
//
// The network raises its events on its own thread (in the browser page: from the frame loop,
// before the components update); every handler here only posts its reaction to the main-thread
// queue, so reactions run on the main thread, in order, at the queue's next drain.
// A reaction for a banner or native view that has since been replaced is dropped.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/reflection.h"
#include "engine/platform/main_thread_dispatcher.h"
#include "services/ads/ad_sdk.h"

namespace game {

class MediationAdsListener : public engine::Component {
public:
    static inline engine::Handle<MediationAdsListener> instance;

    bool showBannerOnLoad = true;
    bool loadRewardedAd = true;
    bool isMediationRewardedAdLoaded = false;
    int retryAttempt = 0;        // full-screen load failures in a row
    int bannerRetryAttempt = 0;  // banner load failures in a row
    int nativeRetryAttempt = 0;
    bool isInterstitialAdAvaible = false;
    adsdk::BannerPosition bannerPosition = adsdk::BannerPosition::Bottom;

    adsdk::AdView bannerAdView;
    adsdk::AdView nativeAdView;

    void awake() override;
    void onDestroy() override;

    void loadAds();
    void LoadAdsNow();

    void RequestBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void setPosition(bool isGamePlay);

    void RequestNativeBannerAd();
    void ShowNativeBannerAd();
    void HideNativeBannerAd();

    void RequestInterstitial();
    bool IsInterstitialLoaded() const;
    void ShowInterstitialAd();

    void RequestRewardedAd();
    bool isRewardedVideoAvailable() const;
    void ShowRewardedAd();

    void GaveReward();
    void SetFalse();

    // The delay before the next full-screen load after `failures` failures in a row.
    static float retryDelaySeconds(int failures);

    static void reflect(engine::TypeBuilder<MediationAdsListener>& type);

private:
    // A handler for the network's thread that runs `reaction` on the main thread, if this
    // listener is still there then.
    std::function<void()> onMain(std::function<void(MediationAdsListener&)> reaction) const;
    std::function<void(const adsdk::AdError&)> onMainWithError(
        std::function<void(MediationAdsListener&, const adsdk::AdError&)> reaction) const;
    // The same for a view: dropped when the view has been replaced by then.
    std::function<void()> onMainForView(adsdk::AdView MediationAdsListener::*view, std::uint64_t id,
                                        std::function<void(MediationAdsListener&)> reaction) const;
    std::function<void(const adsdk::AdError&)> onMainForViewWithError(
        adsdk::AdView MediationAdsListener::*view, std::uint64_t id,
        std::function<void(MediationAdsListener&, const adsdk::AdError&)> reaction) const;
    bool online() const;
    // Online and the network reported a successful start: only then may a show ask for a view.
    bool mayRequest() const { return networkStarted_ && online(); }
    bool adsRemoved() const;
    void scheduleFullScreenRetry(const char* operation);
    void scheduleViewRetry(int& failures, const char* operation);

    std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
    bool networkStarted_ = false;              // set by loadAds, which only a successful start calls
    adsdk::AdSdk* interstitialSdk_ = nullptr;  // where the listeners below are registered
    adsdk::AdSdk* rewardedSdk_ = nullptr;
    adsdk::FullScreenAd::ListenerId interstitialListener_ = 0;
    adsdk::FullScreenAd::ListenerId rewardedListener_ = 0;
};

}  // namespace game
