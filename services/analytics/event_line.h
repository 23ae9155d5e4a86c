// One analytics event as it is queued and delivered: a single line of JSON,
//   {"id":"3f9c0a7d51e2b846-17","time":"2026-12-24T00:43:22.123Z","name":"Ads_Analysis","parameters":{"0.1":"ADMOB_BANNER"}}
// The id is unique across runs (a random run prefix and a counter), so a collector can drop an
// event it receives twice; the time is UTC with milliseconds.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/analytics_service.h"

namespace analytics {

// Hands out event ids; safe from any thread.
class EventIds {
public:
    // A fresh random run prefix.
    EventIds();
    explicit EventIds(std::uint64_t runPrefix) : prefix_(runPrefix) {}

    std::string next();

private:
    std::uint64_t prefix_;
    std::atomic<std::uint64_t> sequence_{0};
};

// "2026-12-24T00:43:22.123Z"
std::string formatUtcTime(std::chrono::system_clock::time_point time);

// The event's line, without the line end. Text that is not valid UTF-8 is mended with U+FFFD
// so that every line stays readable JSON.
std::string formatEventLine(std::string_view id, std::chrono::system_clock::time_point time, std::string_view name,
                            const engine::EventParameters& parameters);

}  // namespace analytics
