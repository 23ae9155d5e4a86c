// How the analytics service keeps and delivers its events. The game reads these from
// assets/settings/analytics.json; the command line may set the collector (--analytics-url).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace analytics {

struct AnalyticsSettings {
    // Where batches are posted (http:// or https://). Empty: the queue stays on disk as the
    // local event log and nothing is sent.
    std::string collectorUrl;
    // The most events kept; past it the oldest are dropped and one counter event says how many.
    std::size_t queueCapEvents = 10000;
    // Events per post, and about how many bytes of them at most.
    std::size_t batchEvents = 200;
    std::size_t batchBytes = 256 * 1024;
    // A post that has no complete answer within this counts as failed. After each failure in a
    // row the next post waits twice as long, up to the longest, so a slow collector gets through.
    std::chrono::milliseconds requestTimeout{5000};
    std::chrono::milliseconds longestRequestTimeout{60000};
    // After a failure the worker waits the first delay, doubling after each further failure up
    // to the longest; a success brings it back to the first.
    std::chrono::milliseconds firstRetryDelay{1000};
    std::chrono::milliseconds longestRetryDelay{60000};
    // At exit, how long the service may go on delivering before it leaves the rest for the
    // next start.
    std::chrono::milliseconds exitDeadline{1500};
    // How long the worker lets new events gather before it posts them.
    std::chrono::milliseconds gatherInterval{200};
};

// Reads the settings object; keys it leaves out keep their defaults. Throws
// std::invalid_argument naming the key for an unknown key or a value out of range.
AnalyticsSettings readAnalyticsSettings(const nlohmann::ordered_json& settings);

}  // namespace analytics
