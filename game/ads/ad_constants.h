// The advertising layer's shared state: advert flags, the low-end-device and rate-menu flags,
// the screen state the template controller reads, and four switches kept in the platform's
// preference store ("userConsent", "ADS_KEY", "RATE_KEY", "CP_Menu"), each an integer whose
// absence counts as 1, so a fresh installation consents, shows adverts and may offer the rate
// and cross-promotion menus. Class-wide only; no instances.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/platform/preference_store.h"

namespace game {

class AdConstants {
public:
    enum class States {
        OnGameOver = 0,
        OnPlaying = 1,
        OnBecomeActive = 2,
        OnPause = 3,
        OnMainMenu = 4,
        OnMoreGames = 5,
        OnHalfSummaryMenu = 6,
        Default = 7,
        OnRewarded = 8,
        InternetCheck = 9,
        OnRewardedInterstitial = 10,
    };

    static inline States currentState = States::OnGameOver;
    static inline std::string packageName;
    static inline int adAfterPlay = 0;
    static inline bool sawRewarded = false;
    static inline bool isfirstTime = true;
    static inline bool isLowEndDevice = false;
    static inline bool limitAds = false;
    static inline bool showAd = false;
    static inline bool showBannerAd = false;
    static inline bool isRewardedAd = false;
    static inline bool sawRewardedAd = false;
    static inline bool sawCompleteRewardedAd = false;
    static inline bool IsAdWasShowing = false;
    static inline int adSwitch = 1;
    static inline int shouldBannerShowInMatch = 1;
    static inline bool shouldShowRateMenu = true;

    static constexpr const char* kUserConsentKey = "userConsent";
    static constexpr const char* kAdsKey = "ADS_KEY";
    static constexpr const char* kRateKey = "RATE_KEY";
    static constexpr const char* kCrossPromoKey = "CP_Menu";

    static bool userConsentFunc() { return switchOn(kUserConsentKey); }
    static bool shouldDisplayAds() { return switchOn(kAdsKey); }
    static bool shouldDisplayRateMenu() { return switchOn(kRateKey); }
    static bool shouldDisplayCPMenu() { return switchOn(kCrossPromoKey); }

    // Store 0 under the key, write the store at once, and hide the driver's banner.
    static void disableAds() { switchOff(kAdsKey); }
    static void userHasRatedApp() { switchOff(kRateKey); }
    static void userHasClickedCrossPromo() { switchOff(kCrossPromoKey); }

    // The preference store, opened (and read) at first use from the data directory.
    static engine::PreferenceStore& preferences();
    // Opens the store at `path` instead (a restart in tests); empty: the data directory again.
    static void usePreferenceFile(const std::string& path);

    // Every class-wide value back to its start value (a fresh process).
    static void resetState();

private:
    static bool switchOn(const char* key);
    static void switchOff(const char* key);
};

}  // namespace game

template <>
struct engine::EnumNames<game::AdConstants::States> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"OnGameOver", "OnPlaying",     "OnBecomeActive",        "OnPause",
                                                "OnMainMenu", "OnMoreGames",   "OnHalfSummaryMenu",     "Default",
                                                "OnRewarded", "InternetCheck", "OnRewardedInterstitial"};
        return n;
    }
};
