#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/host_lookup.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/services/analytics/service_fixture.h"
#include "tests/services/analytics/test_collector.h"

namespace analytics_test {
namespace {

using Delivery = ServiceFixture;

TEST_F(Delivery, EveryEventArrivesOnceInOrderWithItsIdTimeAndParameters) {
    TestCollector collector;
    auto settings = fast(collector.url());
    settings.batchEvents = 64;  // several posts
    std::vector<std::string> printed;
    auto service = start(settings, [&](std::string_view line) { printed.emplace_back(line); });
    sendNumbered(*service, 0, 500);
    service->send("Ads_Analysis", {{"0.1", "ADMOB_BANNER"}});
    ASSERT_TRUE(collector.waitForEvents(501, 20s));
    service.reset();

    const auto events = collector.events();
    ASSERT_EQ(events.size(), 501u);
    EXPECT_EQ(numbers(events), range(0, 500));
    EXPECT_EQ(events.back()["name"], "Ads_Analysis");
    EXPECT_EQ(events.back()["parameters"], (nlohmann::json{{"0.1", "ADMOB_BANNER"}}));
    std::set<std::string> ids;
    for (const auto& e : events) {
        ids.insert(e["id"].get<std::string>());
        EXPECT_EQ(e["time"].get<std::string>().size(), std::string("2026-12-24T00:43:22.123Z").size()) << e;
    }
    EXPECT_EQ(ids.size(), events.size());
    EXPECT_GE(collector.postTimes().size(), 8u);
    ASSERT_EQ(printed.size(), 501u);
    EXPECT_EQ(printed.back().rfind("Analytics event: {", 0), 0u) << printed.back();
    EXPECT_EQ(nlohmann::json::parse(printed.back().substr(17)), events.back());

    // Acknowledged events are gone from the queue: a new run sends nothing again.
    auto again = start(settings);
    EXPECT_TRUE(again->waitUntilDelivered(10s));
    again.reset();
    EXPECT_EQ(collector.events().size(), 501u);
    EXPECT_TRUE(log().empty()) << log().front();
}

TEST_F(Delivery, AFailingCollectorIsRetriedWithGrowingCappedDelaysUntilItRecovers) {
    TestCollector collector;
    collector.script({500, 500, 500, 500, 500, 500, 500});
    auto settings = fast(collector.url());
    settings.firstRetryDelay = 100ms;  // doubling, at most 300 ms
    settings.longestRetryDelay = 300ms;
    // Every answer counts as an answer however slow the machine: a post timed out here would be
    // a failure the script did not plan, or a delivered batch sent again.
    settings.requestTimeout = 20s;
    auto service = start(settings);
    sendNumbered(*service, 0, 10);
    ASSERT_TRUE(collector.waitForEvents(10, 20s));
    sendNumbered(*service, 10, 12);
    ASSERT_TRUE(collector.waitForEvents(12, 20s));
    service.reset();

    EXPECT_EQ(numbers(collector.events()), range(0, 12));
    // The delay each failure announced: doubling, then held at the cap (the next would be 0.6 s).
    // The worker may take its first batch before all ten are queued, so the batch size varies.
    std::vector<std::string> announced;
    for (const std::string& line : log()) {
        ASSERT_EQ(line.rfind("analytics: the collector did not take ", 0), 0u) << line;
        EXPECT_NE(line.find(" (HTTP 500); trying again in "), std::string::npos) << line;
        announced.push_back(line.substr(line.rfind(' ', line.size() - 3) + 1));
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"0.1 s", "0.2 s", "0.3 s", "0.3 s", "0.3 s", "0.3 s", "0.3 s"}));
    // And the worker did wait that long before each post again.
    const auto times = collector.postTimes();
    ASSERT_GE(times.size(), 9u);
    const std::chrono::milliseconds least[] = {100ms, 200ms, 300ms, 300ms, 300ms, 300ms, 300ms};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_GE(times[i + 1] - times[i], least[i]) << "wait before post " << i + 2;
}

TEST_F(Delivery, UnreachableCollectorsKeepTheQueueForTheNextStart) {
    struct Case {
        const char* what;
        std::function<std::string()> url;
    };
    TestCollector silent(TestCollector::Mode::Silent);
    ClosedPort closed;
    platform_test::SilentNameServer silentNames;
    const Case cases[] = {
        {"accepts and never answers", [&] { return silent.url(); }},
        {"closed port", [&] { return closed.url(); }},
        {"named by a name server that never answers",
         [&] {
             engine::overrideNameServers(silentNames.address());
             return std::string("http://collector.example.com/collect");
         }},
    };
    int from = 0;
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder);
        logLines.clear();
        auto service = start(fast(c.url()));
        sendNumbered(*service, from, from + 20);  // returns although nothing can be delivered
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (logged("analytics: the collector did not take 20 events") < 2 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        EXPECT_GE(logged("analytics: the collector did not take 20 events"), 2u) << c.what;
        const auto exitBegan = std::chrono::steady_clock::now();
        service.reset();
        // The exit deadline is 0.5 s; a post cut short at it may take up to a second to notice.
        EXPECT_LT(std::chrono::steady_clock::now() - exitBegan, 2s) << c.what;
        engine::overrideNameServers("");

        TestCollector working;
        auto next = start(fast(working.url()));
        ASSERT_TRUE(working.waitForEvents(20, 20s)) << c.what;
        next.reset();
        EXPECT_EQ(numbers(working.events()), range(from, from + 20)) << c.what;
        from += 20;
    }
    EXPECT_GE(silent.connections(), 2u);
    EXPECT_GE(silentNames.queries(), 2u);
}

TEST_F(Delivery, AtExitWhatTheDeadlineLeavesIsSentOnTheNextStart) {
    TestCollector slow;
    slow.delayAnswers(150ms);
    auto settings = fast(slow.url());
    settings.batchEvents = 10;
    settings.gatherInterval = 10s;  // nothing goes out before the exit
    auto service = start(settings);
    ASSERT_TRUE(service->waitUntilDelivered(5s));  // its first round is over: it now waits
    sendNumbered(*service, 0, 100);
    service.reset();  // 0.5 s at 150 ms a post: a few batches, not all ten
    const std::size_t first = slow.events().size();
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, 100u);

    TestCollector quick;
    auto next = start(fast(quick.url()));
    ASSERT_TRUE(next->waitUntilDelivered(20s));
    next.reset();
    std::set<int> arrived;
    for (int n : numbers(slow.events())) arrived.insert(n);
    for (int n : numbers(quick.events())) arrived.insert(n);
    EXPECT_EQ(arrived.size(), 100u);
    // Only a batch cut short at the deadline may come again.
    EXPECT_LE(slow.events().size() + quick.events().size(), 110u);
}

TEST_F(Delivery, PastTheCapTheOldestAreDroppedAndOneEventCountsThem) {
    auto settings = fast("");  // the local event log only
    settings.queueCapEvents = 50;
    settings.gatherInterval = 10s;  // the cap is applied once, at exit
    auto service = start(settings);
    ASSERT_TRUE(service->waitUntilDelivered(5s));  // its first round is over: it now waits
    sendNumbered(*service, 0, 80);
    service.reset();
    EXPECT_EQ(log(), (std::vector<std::string>{"analytics: the queue is full; dropped the 31 oldest events"}));

    TestCollector collector;
    auto next = start(fast(collector.url()));
    ASSERT_TRUE(next->waitUntilDelivered(20s));
    next.reset();
    const auto events = collector.events();
    ASSERT_EQ(events.size(), 50u);
    EXPECT_EQ(numbers(events), range(31, 80));
    EXPECT_EQ(events.back()["name"], "Analytics_Events_Dropped");
    EXPECT_EQ(events.back()["parameters"], (nlohmann::json{{"count", "31"}}));
}

}  // namespace
}  // namespace analytics_test
