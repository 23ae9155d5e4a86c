/*
 * Sends advertising and small game events to the engine's analytics service, provided the chosen
 * backend is the engine's own. The two sending methods ask sendsToEngine first, and it reads
 * analyticsType, which onEnable resets on each activation. So a different choice takes effect only
 * if it is set after the component becomes active.
 */
#include "game/analytics/oskel_analysis_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/analytics_service.h"
#include "engine/platform/application_version.h"

namespace game {

void OskelAnalysisManager::reflect(engine::TypeBuilder<OskelAnalysisManager>& type) {
    type.field("isFirstTime", &OskelAnalysisManager::isFirstTime)
        .field("isFirebaseInitialized", &OskelAnalysisManager::isFirebaseInitialized)
        .field("analyticsType", &OskelAnalysisManager::analyticsType)
        .operation("AdAnalysis", &OskelAnalysisManager::AdAnalysis)
        .operation("miniEvents", &OskelAnalysisManager::miniEvents)
        .operation("LogFirebaseEvent", &OskelAnalysisManager::LogFirebaseEvent)
        .operation("CustomeAdAnalysis", &OskelAnalysisManager::CustomeAdAnalysis)
        .operation("GameVersion", &OskelAnalysisManager::GameVersion)
        .operation("InitCallback", &OskelAnalysisManager::InitCallback)
        .operation("firebaseAnalysis", &OskelAnalysisManager::firebaseAnalysis)
        .operation("facebookAnalysis", &OskelAnalysisManager::facebookAnalysis);
}
// Overwrites Instance without looking at its old value, so the newest component wins and an
// earlier one is not destroyed here.
void OskelAnalysisManager::awake() {
    Instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void OskelAnalysisManager::onEnable() { analyticsType = AnalyticsType::ENGINE_ANALYTICS; }

// FIREBASE and FACEBOOK also give false, but without a log line.
bool OskelAnalysisManager::sendsToEngine() const {
    if (analyticsType == AnalyticsType::NONE) engine::Log::write("No analytics sent");
    return analyticsType == AnalyticsType::ENGINE_ANALYTICS;
}

void OskelAnalysisManager::AdAnalysis(std::string adType) {
    if (sendsToEngine())
        engine::analyticsService().send("Ads_Analysis", {{engine::applicationVersion(), std::move(adType)}});
}

void OskelAnalysisManager::miniEvents(std::string eventType) {
    if (sendsToEngine()) engine::analyticsService().send("Mini_Events", {{"Events", std::move(eventType)}});
}

// Sends nothing whatever the backend; NONE alone leaves a log line.
void OskelAnalysisManager::LogFirebaseEvent(std::string adType) {
    (void)adType;
    if (analyticsType == AnalyticsType::NONE) engine::Log::write("No analytics sent");
}

}  // namespace game
