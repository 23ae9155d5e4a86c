/*
 * Registers three analytics components with the registry the caller passes in, each under a text
 * equal to its class name in the code.
 */
#include "game/analytics/register_components.h"

#include "game/analytics/analytics_event_script.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/oskel_analysis_manager.h"

namespace game {

void registerAnalyticsComponents(engine::TypeRegistry& types) {
    types.add<AnalyticsEventScript>("AnalyticsEventScript");
    types.add<AnalyticsManager>("AnalyticsManager");
    types.add<OskelAnalysisManager>("OskelAnalysisManager");
}

}  // namespace game
