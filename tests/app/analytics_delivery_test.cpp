// The game executable's analytics from start to exit: a headless race with --analytics-url at a
// collector on 127.0.0.1 and --probe-url at a probe server there too. What arrives is what the
// game sends (the probe's result, each shown banner), and every event queued during the run has
// been delivered when the game exits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/application_version.h"
#include "tests/services/analytics/test_collector.h"
#include "tests/support/run_command.h"

namespace {

using analytics_test::TestCollector;

struct ProbeCase {
    const char* label;
    TestCollector::Mode probe;  // Silent: the probe gets no answer and times out
    const char* probeResult;
    bool bannerShown;
};

// The ids of the events the run left in its queue folder.
std::set<std::string> queuedIds(const std::filesystem::path& folder) {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".jsonl") continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) ids.insert(nlohmann::json::parse(line).at("id"));
    }
    return ids;
}

TEST(GameAnalytics, AHeadlessRaceDeliversWhatTheGameSendsBeforeItExits) {
    const ProbeCase cases[] = {
        {"answered", TestCollector::Mode::Answer, "Net_True", true},
        // The probe waits out its time-out (6 s); the race must not end before it reports.
        {"unanswered", TestCollector::Mode::Silent, "Net_False", false},
    };
    const std::string version = engine::applicationVersion();
    for (const ProbeCase& row : cases) {
        SCOPED_TRACE(row.label);
        TestCollector collector;
        TestCollector probe(row.probe);
        const auto data = std::filesystem::temp_directory_path() /
                          ("brannock-analytics-" + std::to_string(::getpid()) + "-" + row.label);
        std::filesystem::remove_all(data);
        const test::CommandResult run = test::runCommand(
            std::string(BRANNOCK_GAME) + " --headless --autoplay=0.3 --races 1 --data-dir " + data.string() +
            " --analytics-url " + collector.url() + " --probe-url " + probe.url() + " --ping-address 127.0.0.1 2>&1");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_NE(run.output.find("race 1: "), std::string::npos) << run.output;

        const std::vector<nlohmann::json> events = collector.events();
        ASSERT_FALSE(events.empty()) << run.output;
        EXPECT_EQ(events.front()["name"], "Ads_Analysis");
        EXPECT_EQ(events.front()["parameters"], (nlohmann::json{{version, row.probeResult}}));
        std::size_t banners = 0;
        std::set<std::string> arrived;
        for (const auto& event : events) {
            EXPECT_EQ(event["name"], "Ads_Analysis") << event;
            if (event["parameters"] == nlohmann::json{{version, "ADMOB_BANNER"}}) ++banners;
            EXPECT_TRUE(event["time"].is_string()) << event;
            EXPECT_TRUE(arrived.insert(event["id"].get<std::string>()).second) << "repeated: " << event;
        }
        EXPECT_EQ(banners > 0, row.bannerShown) << banners << " banner events";
        EXPECT_EQ(banners + 1, events.size()) << "only the probe's result and banners are sent";
        // Nothing the run queued is left for the next start.
        EXPECT_EQ(queuedIds(data / "analytics"), arrived);
        std::filesystem::remove_all(data);
    }
}

}  // namespace
