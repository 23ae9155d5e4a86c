// An analytics service for tests: installed while it lives, it keeps every event sent to it.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/analytics_service.h"

namespace test {

struct SentEvent {
    std::string name;
    engine::EventParameters parameters;
    bool operator==(const SentEvent&) const = default;
};

class RecordingAnalytics final : public engine::AnalyticsService {
public:
    RecordingAnalytics() { engine::installAnalyticsService(this); }
    ~RecordingAnalytics() override { engine::installAnalyticsService(nullptr); }
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    void send(std::string_view name, const engine::EventParameters& parameters) override {
        events.push_back({std::string(name), parameters});
    }

    std::vector<SentEvent> events;
};

}  // namespace test
