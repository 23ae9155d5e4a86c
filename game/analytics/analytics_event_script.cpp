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

void AnalyticsEventScript::AddEngineEvent(std::string EventName, const engine::EventParameters& parameters) {
    engine::analyticsService().send(EventName + kEventVersionSuffix, parameters);
    engine::Log::write("EventName" + EventName);
}

void AnalyticsEventScript::Eventlog(std::string eventname, int levelno) {
    engine::Log::write(eventname + std::to_string(levelno));
}

}  // namespace game
