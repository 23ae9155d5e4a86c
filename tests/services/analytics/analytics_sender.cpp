// A game stand-in for the kill test: sends numbered events for as long as it lives, and after
// each send returns prints the event's number on its own line, so the test knows which events
// the service had taken when the process was killed.
//   analytics_sender FOLDER COLLECTOR_URL FIRST_NUMBER
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "services/analytics/queued_analytics.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: analytics_sender FOLDER COLLECTOR_URL FIRST_NUMBER\n");
        return 2;
    }
    analytics::AnalyticsSettings settings;
    settings.collectorUrl = argv[2];
    settings.queueCapEvents = 2000;  // segments of 250 events: the queue moves to new files often
    settings.batchEvents = 40;
    settings.requestTimeout = std::chrono::milliseconds(500);
    settings.firstRetryDelay = std::chrono::milliseconds(10);
    settings.longestRetryDelay = std::chrono::milliseconds(50);
    settings.gatherInterval = std::chrono::milliseconds(2);
    analytics::QueuedAnalytics service(argv[1], settings);
    for (long n = std::stol(argv[3]);; ++n) {
        service.send("Kill_Test", {{"n", std::to_string(n)}});
        const std::string line = std::to_string(n) + "\n";
        if (::write(1, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
