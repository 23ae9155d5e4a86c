// What the hub and the menus ask of the advertising layer. That layer installs its
// implementation when it starts; until then there is none, which reads as "no advert loaded, no
// video available", and every step that would show one is skipped.
#pragma once

#include <functional>

namespace game {

class MenuAdverts {
public:
    virtual ~MenuAdverts() = default;

    // An interstitial is loaded and can be shown now.
    virtual bool isInterstitialAdAvaible() const = 0;
    // Shows the gameplay interstitial when one is available and adverts are not switched off.
    virtual void ShowGamePlayInterstitialAd() = 0;
    // A rewarded video is ready.
    virtual bool isAdReady() const = 0;
    // Shows a rewarded video; `onResult` is told whether it was watched to the end.
    virtual void ShowRewardBasedVideo(std::function<void(bool completed)> onResult) = 0;

    // The banner: the hub asks for it when the race screen comes up, placed for gameplay, and
    // takes it away before the next race.
    virtual void RequestBanner() = 0;
    virtual void setPosition(bool isGamePlay) = 0;
    virtual void RemoveBanner() = 0;

    // The installed layer, or nullptr.
    static MenuAdverts* current() { return installed_; }
    // The layer calls this with itself when it starts and with nullptr when it goes.
    static void install(MenuAdverts* adverts) { installed_ = adverts; }

private:
    static inline MenuAdverts* installed_ = nullptr;
};

}  // namespace game
