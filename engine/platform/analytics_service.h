// The analytics service the game reports its custom events to: a name and a dictionary of
// text parameters. Sending never blocks the frame, never fails towards the caller, and the game
// reads no answer. The host installs the real service at start (services/analytics) and takes
// it out before destroying it; tests install a recorder. While none is installed, events are
// dropped.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// Ordered, so that an event's text is the same on every run.
using EventParameters = std::map<std::string, std::string, std::less<>>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Main thread; returns quickly, whatever the network does.
    virtual void send(std::string_view name, const EventParameters& parameters) = 0;
};

// The installed service, or one that drops every event.
AnalyticsService& analyticsService();

// nullptr takes the installed service out. The caller keeps ownership.
void installAnalyticsService(AnalyticsService* service);

}  // namespace engine
