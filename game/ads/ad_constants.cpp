/*
 * Reads and clears the integer switches in the shared preference store, and puts the advertising
 * layer's class-wide values back to their start values.
 */
#include "game/ads/ad_constants.h"

#include "engine/core/log.h"
#include "game/ads/mediation_ads_listener.h"

namespace game {

engine::PreferenceStore& AdConstants::preferences() { return engine::PreferenceStore::shared(); }

void AdConstants::usePreferenceFile(const std::string& path) {
    engine::PreferenceStore::useSharedFile(path, [](const std::string& line) { engine::Log::write(line); });
}

// Just the value 1 counts as on: a stored 2 reads as off, like 0.
bool AdConstants::switchOn(const char* key) { return preferences().getInt(key, 1) == 1; }

void AdConstants::switchOff(const char* key) {
    engine::PreferenceStore& store = preferences();
    store.setInt(key, 0);
    store.write();
    if (MediationAdsListener* driver = MediationAdsListener::instance.get()) driver->HideBannerAd();
}

// Touches memory only: a switch stored as 0 in the preference store still reads as off afterwards.
void AdConstants::resetState() {
    currentState = States::OnGameOver;
    packageName.clear();
    adAfterPlay = 0;
    sawRewarded = false;
    isfirstTime = true;
    isLowEndDevice = false;
    limitAds = showAd = showBannerAd = false;
    isRewardedAd = sawRewardedAd = sawCompleteRewardedAd = false;
    IsAdWasShowing = false;
    adSwitch = shouldBannerShowInMatch = 1;
    shouldShowRateMenu = true;
}

}  // namespace game
