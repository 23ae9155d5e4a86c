// The catalogue of game events: level status, rewarded videos, purchases, menus, house adverts.
// The game keeps the calls so that screens and the ad layer have one place to report to, but
// this publisher reports none of them: every operation accepts its arguments and sends nothing,
// and pausing, resuming or quitting measures no time spent. What does reach the analytics
// service goes through OskelAnalysisManager and the connectivity probe.
#pragma once

#include <cstdint>
#include <string>

#include "game/analytics/generic_singleton_class.h"

namespace game {

class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
public:
    enum class rewardedstate : std::int32_t {
        FREE_COINS = 0,
        EXTRA_LIFE = 1,
        POWER_INCREASE = 2,
        HEALTH_INCREASE = 3,
        UNLOCK_LEVEL = 4,
        NO_VIDEO = 5,
        UNLOCK_PLAYER = 6,
        DOUBLE_COINS = 7,
    };
    enum class levelState : std::int32_t {
        LEVEL_STARTED = 0,
        LEVEL_ENDED = 1,
        HIGH_LEVEL_STARTED = 2,
        HIGH_LEVEL_ENDED = 3,
        OTHER_MODES = 4,
    };

    bool TimeSpentAnalytics = true;  // kept for the designer; nothing measures time spent

    void MoreGamesQuit() {}
    void MoreGamesCancel() {}
    void MoreGamesMore() {}
    void PrivacyPolicyConsentYes() {}
    void PrivacyPolicyConsentNo() {}
    void PrivacyPolicyDocumentReading() {}
    void HouseAdsNameEvent(std::string name) { (void)name; }
    void HouseAds_SpecificGameEvent_Click(std::string name, std::string input) { (void)name, (void)input; }
    void otherads(int company) { (void)company; }
    void adsServed(std::string type) { (void)type; }
    void currentVersion() {}
    void GameStartStatus() {}
    void InternetConnection(bool check) { (void)check; }
    void characterUnlock(int characterId) { (void)characterId; }
    void characterDeath(int levelId, int characterId) { (void)levelId, (void)characterId; }
    void miniEvents(std::string events, std::string status) { (void)events, (void)status; }
    void rewarded_watch(rewardedstate state, int playerId, int level) { (void)state, (void)playerId, (void)level; }
    void LevelStatus(levelState state, int levelNumber) { (void)state, (void)levelNumber; }
    void rateus() {}
    void moregames() {}
    void AdsLoadStatus(std::string location) { (void)location; }
    void InHouseLoadStatus(std::string location) { (void)location; }
    void languageSelect(std::string language) { (void)language; }
    void inAppPurchaseAnalytics(std::string itemName, bool status) { (void)itemName, (void)status; }
    void AutoFire(std::string itemName, bool status) { (void)itemName, (void)status; }
    void MatchesWon() {}
    void MatchesLoss() {}
    void NeverAskAgainForRemoveAds() {}
    void crossPromotionAnalysis(std::string status) { (void)status; }

    static void reflect(engine::TypeBuilder<AnalyticsManager>& type);

private:
    void userTimeSpent() {}
};

}  // namespace game
