/*
 * Starts the analytics service on queue folders written by hand, as a crash or damage could leave
 * them, and checks which events reach a local collector, in what order, and what is logged. Each
 * case seeds the folder before the service starts, waits for delivery, then destroys the service
 * before reading the results. A second test needs no service or folder: it feeds JSON to the
 * settings reader and compares error texts and converted values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/services/analytics/service_fixture.h"
#include "tests/services/analytics/test_collector.h"

namespace analytics_test {
namespace {

using QueueRecovery = ServiceFixture;

// One queue line, ending in its newline. With a one-letter id it is 75 bytes long, and the cursor
// offsets below are built from such lengths.
std::string event(const std::string& id) {
    return R"({"id":")" + id +
           R"(","time":"2026-12-24T00:43:22.123Z","name":"Race","parameters":{}})"
           "\n";
}

TEST_F(QueueRecovery, AQueueLeftByACrashOrDamageIsSentWithoutLosingTheGoodEvents) {
    const std::string a = event("a"), b = event("b"), c = event("c");
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::vector<std::string> delivered;
        // The whole expected log, so an empty list means recovery must be silent.
        std::vector<std::string> logged;
    };
    // A cursor holds a segment number and a byte offset into that segment. "1 80" falls five bytes
    // into b, which starts at 75, so b is sent again whole; "2 75" skips segment 1 and b, leaving
    // only c.
    const std::vector<Case> cases = {
        {"torn last line",
         {{"events-000001.jsonl", a + b + R"({"id":"c","na)"}},
         {"a", "b"},
         {"analytics: skipped a torn event at the end of events-000001.jsonl"}},
        {"damaged line in the middle",
         {{"events-000001.jsonl", a + "not an event\n" + b}},
         {"a", "b"},
         {"analytics: skipped an unreadable event in events-000001.jsonl"}},
        {"cursor in the middle of a line goes back to its start",
         {{"events-000001.jsonl", a + b + c}, {"delivered", "1 " + std::to_string(a.size() + 5)}},
         {"b", "c"},
         {}},
        {"unreadable cursor sends everything again",
         {{"events-000001.jsonl", a + b}, {"delivered", "garbage"}},
         {"a", "b"},
         {"analytics: the delivery cursor is unreadable; the queue is sent again from its start"}},
        {"segments behind the cursor were delivered",
         {{"events-000001.jsonl", a}, {"events-000002.jsonl", b + c}, {"delivered", "2 " + std::to_string(b.size())}},
         {"c"},
         {}},
        {"several segments in order",
         {{"events-000003.jsonl", c}, {"events-000001.jsonl", a}, {"events-000002.jsonl", b}},
         {"a", "b", "c"},
         {}},
    };
    for (const Case& c : cases) {
        // A cursor or segment left by the previous case would change where this one starts.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        logLines.clear();
        // Binary mode keeps the bytes as written, so the offsets stay exact.
        for (const auto& [name, text] : c.files) std::ofstream(folder / name, std::ios::binary) << text;

        TestCollector collector;
        auto service = start(fast(collector.url()));
        // Waits for an empty queue rather than a number of events, so surplus deliveries show up
        // too.
        ASSERT_TRUE(service->waitUntilDelivered(20s)) << c.what;
        service.reset();
        std::vector<std::string> ids;
        for (const auto& e : collector.events()) ids.push_back(e["id"]);
        EXPECT_EQ(ids, c.delivered) << c.what;
        EXPECT_EQ(log(), c.logged) << c.what;
        // Every case seeds segment 1, and it must be gone once delivered or passed by the cursor.
        EXPECT_FALSE(std::filesystem::exists(folder / "events-000001.jsonl")) << c.what;
    }
}

TEST(AnalyticsSettingsFile, RefusesUnknownKeysAndValuesOutOfRange) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"collectorUrl": 3})", "collectorUrl: expected an http:// or https:// address, or \"\" for none"},
        {R"({"collectorUrl": "ftp://127.0.0.1/"})",
         "collectorUrl: expected an http:// or https:// address, or \"\" for none"},
        {R"({"queueCap": 100})", "queueCap: unknown setting"},
        {R"({"queueCapEvents": 5})", "queueCapEvents: expected a whole number from 10 to 100000000"},
        {R"({"batchEvents": -1})", "batchEvents: expected a whole number from 1 to 100000000"},
        {R"({"requestTimeoutSeconds": 0})",
         "requestTimeoutSeconds: expected a number of seconds above 0, at most 3600"},
        {R"({"requestTimeoutSeconds": 20, "longestRequestTimeoutSeconds": 10})",
         "longestRequestTimeoutSeconds: must not be shorter than requestTimeoutSeconds"},
        {R"({"firstRetryDelaySeconds": 30, "longestRetryDelaySeconds": 10})",
         "longestRetryDelaySeconds: must not be shorter than firstRetryDelaySeconds"},
        {R"([])", "expected an object of analytics settings"},
    };
    for (const Case& c : cases) {
        try {
            // Only std::invalid_argument counts as a refusal; a JSON syntax error has another type
            // and would escape the catch.
            analytics::readAnalyticsSettings(nlohmann::ordered_json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    auto read = analytics::readAnalyticsSettings(nlohmann::ordered_json::parse(
        R"({"collectorUrl": "http://127.0.0.1:9/c", "exitDeadlineSeconds": 1.5, "queueCapEvents": 500,
            "longestRequestTimeoutSeconds": 30})"));
    EXPECT_EQ(read.longestRequestTimeout, 30s);
    EXPECT_EQ(read.collectorUrl, "http://127.0.0.1:9/c");
    EXPECT_EQ(read.exitDeadline, 1500ms);
    EXPECT_EQ(read.queueCapEvents, 500u);
    // A key left out keeps its default.
    EXPECT_EQ(read.batchEvents, analytics::AnalyticsSettings{}.batchEvents);
}

}  // namespace
}  // namespace analytics_test
