// A fresh queue folder per test, fast delivery settings, and a log that collects the service's
// lines from whichever thread writes them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/analytics/queued_analytics.h"

namespace analytics_test {

using namespace std::chrono_literals;

struct ServiceFixture : ::testing::Test {
    std::filesystem::path folder;
    // Guards logLines, which the sink may append to while a test reads it.
    std::mutex logMutex;
    std::vector<std::string> logLines;

    void SetUp() override {
        static int count = 0;
        // The process id keeps test programs running at the same time apart, and the counter
        // separates the tests within one process. The folder is only named and cleared here, not
        // created.
        folder = std::filesystem::temp_directory_path() /
                 ("brannock-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Short waits let retries and shutdown play out within a test. Settings not assigned here keep
    // their defaults.
    static analytics::AnalyticsSettings fast(std::string url) {
        analytics::AnalyticsSettings settings;
        settings.collectorUrl = std::move(url);
        settings.requestTimeout = 300ms;
        settings.firstRetryDelay = 20ms;
        settings.longestRetryDelay = 60ms;
        settings.exitDeadline = 500ms;
        settings.gatherInterval = 5ms;
        return settings;
    }
    // The returned function holds a pointer to this fixture, so a service using it must be
    // destroyed before the fixture is.
    engine::ErrorSink sink() {
        return [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        };
    }
    // Returns a copy made under the lock, so the caller can go through it while more lines arrive.
    std::vector<std::string> log() {
        std::lock_guard lock(logMutex);
        return logLines;
    }
    // Counts the lines that begin with the prefix; a match further into a line does not count.
    std::size_t logged(const std::string& prefix) {
        auto lines = log();
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    // The caller owns the service. Starting another one later in the same test reuses the folder,
    // and so whatever queue was left there.
    std::unique_ptr<analytics::QueuedAnalytics> start(analytics::AnalyticsSettings settings,
                                                      analytics::QueuedAnalytics::EventLog eventLog = {}) {
        return std::make_unique<analytics::QueuedAnalytics>(folder.string(), std::move(settings), sink(),
                                                            std::move(eventLog));
    }
    // Numbered events: "n" -> 0, 1, 2...
    static void sendNumbered(analytics::QueuedAnalytics& service, int from, int to, const std::string& name = "Race") {
        // The end is exclusive: from 0 to 3 sends "0", "1" and "2", as strings.
        for (int n = from; n < to; ++n) service.send(name, {{"n", std::to_string(n)}});
    }
    // Turns received events back into the numbers sendNumbered gave them, in arrival order, for
    // comparison with range(). Events without an "n" parameter are left out.
    static std::vector<int> numbers(const std::vector<nlohmann::json>& events) {
        std::vector<int> out;
        for (const auto& e : events)
            if (e["parameters"].contains("n")) out.push_back(std::stoi(e["parameters"]["n"].get<std::string>()));
        return out;
    }
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int n = from; n < to; ++n) out.push_back(n);
        return out;
    }
};

}  // namespace analytics_test
