// Forwards a named event with its parameters to the engine's analytics service under the
// versioned name (the name followed by "_v1.4"), so that a collector can tell this build's
// events from an older build's. The last one created is `instance`; its object survives scene
// loads from its first frame on.
#pragma once

#include <string>

#include "engine/core/reflection.h"
#include "engine/platform/analytics_service.h"

namespace game {

class AnalyticsEventScript : public engine::Component {
public:
    static inline engine::Handle<AnalyticsEventScript> instance;

    void awake() override { instance = this; }
    void start() override;

    // Sends name + "_v1.4", then logs "EventName" followed by the bare name.
    void AddEngineEvent(std::string name, const engine::EventParameters& parameters);
    // Logs name followed by level; sends nothing.
    void Eventlog(std::string name, int level);

    static void reflect(engine::TypeBuilder<AnalyticsEventScript>& type);
};

}  // namespace game
