/*
 * Publishes one field and a list of methods of AnalyticsManager to the reflection system, so that
 * they can be reached by name at run time; running it sends no event.
 */
#include "game/analytics/analytics_manager.h"

namespace game {

// Operations a button or animation event can name; the two that take an enumeration are for
// code only.
void AnalyticsManager::reflect(engine::TypeBuilder<AnalyticsManager>& type) {
    // Each string repeats the name of the member beside it, but the compiler checks only the
    // member. Renaming a method stops the build at this list, while a mistyped string still
    // compiles and registers the method under the wrong name. Data that names an operation, such
    // as "MatchesWon", has to use the exact string given here. TimeSpentAnalytics is registered as
    // a field, so it is a value and not something to call.
    type.field("TimeSpentAnalytics", &AnalyticsManager::TimeSpentAnalytics)
        .operation("MoreGamesQuit", &AnalyticsManager::MoreGamesQuit)
        .operation("MoreGamesCancel", &AnalyticsManager::MoreGamesCancel)
        .operation("MoreGamesMore", &AnalyticsManager::MoreGamesMore)
        .operation("PrivacyPolicyConsentYes", &AnalyticsManager::PrivacyPolicyConsentYes)
        .operation("PrivacyPolicyConsentNo", &AnalyticsManager::PrivacyPolicyConsentNo)
        .operation("PrivacyPolicyDocumentReading", &AnalyticsManager::PrivacyPolicyDocumentReading)
        .operation("HouseAdsNameEvent", &AnalyticsManager::HouseAdsNameEvent)
        .operation("HouseAds_SpecificGameEvent_Click", &AnalyticsManager::HouseAds_SpecificGameEvent_Click)
        .operation("otherads", &AnalyticsManager::otherads)
        .operation("adsServed", &AnalyticsManager::adsServed)
        .operation("currentVersion", &AnalyticsManager::currentVersion)
        .operation("GameStartStatus", &AnalyticsManager::GameStartStatus)
        .operation("InternetConnection", &AnalyticsManager::InternetConnection)
        .operation("characterUnlock", &AnalyticsManager::characterUnlock)
        .operation("characterDeath", &AnalyticsManager::characterDeath)
        .operation("miniEvents", &AnalyticsManager::miniEvents)
        .operation("rateus", &AnalyticsManager::rateus)
        .operation("moregames", &AnalyticsManager::moregames)
        .operation("AdsLoadStatus", &AnalyticsManager::AdsLoadStatus)
        .operation("InHouseLoadStatus", &AnalyticsManager::InHouseLoadStatus)
        .operation("languageSelect", &AnalyticsManager::languageSelect)
        .operation("inAppPurchaseAnalytics", &AnalyticsManager::inAppPurchaseAnalytics)
        .operation("AutoFire", &AnalyticsManager::AutoFire)
        .operation("MatchesWon", &AnalyticsManager::MatchesWon)
        .operation("MatchesLoss", &AnalyticsManager::MatchesLoss)
        .operation("NeverAskAgainForRemoveAds", &AnalyticsManager::NeverAskAgainForRemoveAds)
        .operation("crossPromotionAnalysis", &AnalyticsManager::crossPromotionAnalysis);
}
}  // namespace game
