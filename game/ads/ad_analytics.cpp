#include "game/ads/ad_analytics.h"

#include "engine/core/log.h"

#ifndef BRANNOCK_VERSION
#define BRANNOCK_VERSION "0.1"
#endif

namespace game::ad_analytics {
namespace {

void logEvent(const std::string& name, const Parameters& parameters) {
    std::string line = "Analytics event " + name;
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    engine::Log::write(line);
}

Sink& sink() {
    static Sink current = logEvent;
    return current;
}

void send(const Parameters& parameters) {
    if (sink()) sink()(kEventName, parameters);
}

}  // namespace

std::string applicationVersion() { return BRANNOCK_VERSION; }

void sendProbeResult(bool online) { send({{applicationVersion(), online ? "Net_True" : "Net_False"}}); }

void reportAdvertShown() { send({{applicationVersion(), kAdvertShown}}); }

Sink setSink(Sink next) {
    Sink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

}  // namespace game::ad_analytics
