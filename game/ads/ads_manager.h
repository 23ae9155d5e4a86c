// The one place through which the game asks for adverts. Every request goes on to the
// mediation driver; the facade adds the remove-ads rule (a player who removed adverts gets no
// banner, native or interstitial advert but can still watch rewarded videos) and hands the
// result of a rewarded video to the caller that asked for it, once.
//
// It lives on the ads object that the hub makes from its template and that survives scene
// loads; callers reach it through `instance` (the menus through MenuAdverts).
#pragma once

#include <functional>
#include <string>

#include "engine/core/reflection.h"
#include "game/shared/menu_adverts.h"

namespace game {

class AdsManager : public engine::Component, public MenuAdverts {
public:
    static inline engine::Handle<AdsManager> instance;

    // Class-wide values kept for the designer; nothing reads them after start-up.
    static inline std::string Zone_ID = "rewardedVideo";
    static inline int adsCounter = 0;
    static inline int count = 2;
    static inline int adAppear = 0;
    static inline bool isShowMenuAd = false;
    static inline bool isRevive = false;
    static inline bool isUnLockLevel = false;
    static inline int isTornado = 0;
    static inline int rewardCount = 1;

    bool removeAds = false;  // set from the save record on the first frame; never cleared
    bool testMode = false;
    bool isTestMode = false;
    std::function<void(bool)> rewardCallBack;

    ~AdsManager() override;  // a world's end calls no component back: the menus forget it here
    void awake() override;
    void start() override;
    void onDestroy() override;

    // Banner and native adverts.
    void RequestBanner() override;
    void RemoveBanner() override;
    void setPosition(bool isGamePlay) override;
    void setNativePosition(bool) {}
    void ShowHideNativeAd(bool shown);

    // Interstitials.
    bool IsVideoAdAvailable() const;
    bool IsInterstitialAdsAvailable() const;
    void ShowVideoAd();
    void ShowGamePlayInterstitialAd() override;
    void ShowUiInterstitialAd() { ShowGamePlayInterstitialAd(); }
    void showStaticIntertial() { ShowVideoAd(); }

    // Rewarded videos.
    bool isAdReady() const override;
    // Stores `callback` in place of any earlier one and shows a video; with none ready the
    // callback is told false at once (and stays stored).
    void ShowRewardBasedVideo(std::function<void(bool)> callback) override;
    // The outcome of the video being shown: the stored handler is taken and told, once.
    void MediationRewardedAdCallBack(bool rewarded);
    void NoRewardedAdAvailable();

    void DisabelAds();

    // MenuAdverts: the driver's loaded-interstitial flag.
    bool isInterstitialAdAvaible() const override;

    static void reflect(engine::TypeBuilder<AdsManager>& type);
};

}  // namespace game
