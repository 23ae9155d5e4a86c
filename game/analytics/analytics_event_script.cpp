/*
 * Sends named events to the analytics service with a version suffix, and writes plain log lines
 * for tracing them.
 */
#include "game/analytics/analytics_event_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {
namespace {
constexpr const char* kEventVersionSuffix = "_v1.4";
}

void AnalyticsEventScript::reflect(engine::TypeBuilder<AnalyticsEventScript>& type) {
    type.operation("Eventlog", &AnalyticsEventScript::Eventlog);
}
void AnalyticsEventScript::start() { world().dontDestroyOnLoad(gameObject()); }

void AnalyticsEventScript::AddEngineEvent(std::string name, const engine::EventParameters& parameters) {
    engine::analyticsService().send(name + kEventVersionSuffix, parameters);
    engine::Log::write("EventName" + name);
}

// The two parts are joined with no separator: "Race" and 3 are logged as "Race3".
void AnalyticsEventScript::Eventlog(std::string name, int level) { engine::Log::write(name + std::to_string(level)); }

}  // namespace game
