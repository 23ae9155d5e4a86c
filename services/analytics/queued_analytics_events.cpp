// What every build of the service shares: opening the queue, an event becoming one line in
// the queue before send returns, and the cap on the queue. Delivery (a worker thread, or the
// page's timers in the browser) is in queued_analytics.cpp and web/queued_analytics_web.cpp.
#include <algorithm>

#include "services/analytics/queued_analytics.h"

namespace analytics {

std::size_t QueuedAnalytics::eventsPerSegment(std::size_t cap) { return std::clamp<std::size_t>(cap / 8, 16, 4096); }

QueuedAnalytics::QueuedAnalytics(std::string folder, AnalyticsSettings settings, engine::ErrorSink log,
                                 EventLog eventLog)
    : settings_(std::move(settings)), log_(std::move(log)), eventLog_(std::move(eventLog)),
      queue_(std::move(folder), eventsPerSegment(settings_.queueCapEvents),
             [this](const std::string& line) { report(line); }) {
    startDelivery();
}

void QueuedAnalytics::send(std::string_view name, const engine::EventParameters& parameters) {
    const std::string line = formatEventLine(ids_.next(), std::chrono::system_clock::now(), name, parameters);
    if (eventLog_) eventLog_("Analytics event: " + line);
    queue_.append(line);
}

void QueuedAnalytics::enforceCap() {
    const std::size_t pending = queue_.pendingCount();
    if (pending <= settings_.queueCapEvents) return;
    // One more than the excess, so that the counter event itself fits under the cap.
    const std::size_t dropped = queue_.dropOldest(pending - settings_.queueCapEvents + 1);
    queue_.append(formatEventLine(ids_.next(), std::chrono::system_clock::now(), "Analytics_Events_Dropped",
                                  {{"count", std::to_string(dropped)}}));
    report("analytics: the queue is full; dropped the " + std::to_string(dropped) + " oldest events");
}

}  // namespace analytics
