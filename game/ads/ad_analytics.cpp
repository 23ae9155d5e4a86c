/*
 * Reports advert events by two routes: the probe result straight to the analytics service, a shown
 * advert through the manager instance.
 */
#include "game/ads/ad_analytics.h"

#include "engine/platform/analytics_service.h"
#include "engine/platform/application_version.h"
#include "game/analytics/oskel_analysis_manager.h"

namespace game::ad_analytics {

void sendProbeResult(bool online) {
    engine::analyticsService().send(kEventName, {{engine::applicationVersion(), online ? "Net_True" : "Net_False"}});
}

void reportAdvertShown() {
    // Without a manager the event is dropped.
    if (OskelAnalysisManager* manager = OskelAnalysisManager::Instance.get()) manager->AdAnalysis(kAdvertShown);
}

}  // namespace game::ad_analytics
