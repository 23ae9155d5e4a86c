#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <optional>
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

// Three offline runs of six events against a cap of ten: the queue never holds more than ten,
// even while the worker waits out a long back-off, and one counter carries every drop.
TEST_F(Delivery, PastTheCapTheOldestAreDroppedOnSendAndOneCounterCountsThemAll) {
    ClosedPort offline;
    auto settings = fast(offline.url());
    settings.queueCapEvents = 10;
    settings.firstRetryDelay = 10s;  // the worker waits out its back-off while events come
    settings.longestRetryDelay = 10s;
    for (int run = 0; run < 3; ++run) {
        auto service = start(settings);
        for (int n = run * 6; n < run * 6 + 6; ++n) {
            service->send("Race", {{"n", std::to_string(n)}});
            EXPECT_LE(service->queuedEvents(), 10u) << "after event " << n;
        }
    }
    EXPECT_EQ(logged("analytics: the queue is full (10 events); the oldest are dropped, and one event counts them"),
              2u);

    TestCollector collector;
    auto next = start(fast(collector.url()));
    ASSERT_TRUE(next->waitUntilDelivered(20s));
    next.reset();
    const auto events = collector.events();
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events.front()["name"], "Analytics_Events_Dropped");
    EXPECT_EQ(events.front()["parameters"], (nlohmann::json{{"count", "8"}}));
    EXPECT_EQ(numbers(events), range(8, 18));

    // The count went with its event: a later start reports nothing more.
    TestCollector later;
    auto again = start(fast(later.url()));
    EXPECT_TRUE(again->waitUntilDelivered(20s));
    again.reset();
    EXPECT_TRUE(later.events().empty());
}

// A collector that refuses one event for good (400, a schema it rejects) gets the rest: the
// batch is split until that event is found, which is kept aside; 408, 429 and 5xx are retried.
TEST_F(Delivery, AnEventRefusedForGoodIsSetAsideAndTheRestFlow) {
    TestCollector collector;
    collector.script({429, 408, 503});  // temporary: the same batch again, after the back-off
    collector.refuseEventsNamed("Bad_Event");
    auto service = start(fast(collector.url()));
    ASSERT_TRUE(service->waitUntilDelivered(5s));  // the first round is over: the events go together
    sendNumbered(*service, 0, 37);
    service->send("Bad_Event", {{"schema", "unknown"}});
    sendNumbered(*service, 37, 100);
    ASSERT_TRUE(collector.waitForEvents(100, 20s));
    ASSERT_TRUE(service->waitUntilDelivered(20s));
    service.reset();
    EXPECT_EQ(numbers(collector.events()), range(0, 100));
    EXPECT_EQ(logged("analytics: the collector refused an event for good (HTTP 400); it is kept in rejected.jsonl"),
              1u);
    // About two posts for each halving, not one for each event.
    EXPECT_LT(collector.postTimes().size(), 25u);

    std::ifstream rejected(folder / "rejected.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(rejected, line));
    EXPECT_EQ(nlohmann::json::parse(line)["name"], "Bad_Event");
    EXPECT_FALSE(std::getline(rejected, line)) << "only the refused event is kept aside";

    // Nothing comes again on the next start.
    TestCollector later;
    auto again = start(fast(later.url()));
    EXPECT_TRUE(again->waitUntilDelivered(20s));
    again.reset();
    EXPECT_TRUE(later.events().empty());
}

// A collector that answers after 0.7 s against a first time-out of 0.3 s: each retry waits
// twice as long, so the third post is answered and the copies stop.
TEST_F(Delivery, ASlowCollectorGetsThroughAsTheTimeOutGrowsWithTheBackOff) {
    TestCollector slow;
    slow.delayAnswers(700ms);
    auto settings = fast(slow.url());
    settings.longestRequestTimeout = 5s;
    auto service = start(settings);
    ASSERT_TRUE(service->waitUntilDelivered(5s));
    sendNumbered(*service, 0, 5);
    ASSERT_TRUE(service->waitUntilDelivered(20s));
    service.reset();
    EXPECT_EQ(slow.postTimes().size(), 3u);
    std::set<std::string> ids;
    for (const auto& e : slow.events()) ids.insert(e["id"].get<std::string>());
    EXPECT_EQ(ids.size(), 5u) << "every event arrived, each under its own id";
    const std::vector<std::string> announced = {
        "analytics: the collector did not take 5 events (no complete answer within 300 ms); trying again in 0 s",
        "analytics: the collector did not take 5 events (no complete answer within 600 ms); trying again in 0 s"};
    EXPECT_EQ(log(), announced);
}

// While the disk refuses events (full, or a file where the queue's folder goes) they wait in
// memory and are delivered all the same; what is still there at exit is counted as lost.
TEST_F(Delivery, EventsTheDiskRefusesAreDeliveredFromMemoryAndTheExitCountsTheLost) {
    struct FullDisk {  // no file may grow: every write fails as on a full disk
        rlimit before{};
        FullDisk() {
            std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &before);
            rlimit none = before;
            none.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        ~FullDisk() { ::setrlimit(RLIMIT_FSIZE, &before); }
    };
    struct Case {
        const char* what;
        bool fullDisk;
    };
    for (const Case c : {Case{"full disk", true}, Case{"a file where the folder goes", false}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        logLines.clear();
        if (!c.fullDisk) std::ofstream(folder) << "not a folder";
        {
            std::optional<FullDisk> full;
            if (c.fullDisk) full.emplace();
            TestCollector collector;
            auto service = start(fast(collector.url()));
            sendNumbered(*service, 0, 5);
            ASSERT_TRUE(collector.waitForEvents(5, 20s));
            ASSERT_TRUE(service->waitUntilDelivered(20s));
            service.reset();
            EXPECT_EQ(numbers(collector.events()), range(0, 5));

            ClosedPort offline;
            auto stranded = start(fast(offline.url()));
            sendNumbered(*stranded, 5, 8);
            stranded.reset();
        }
        EXPECT_EQ(logged("analytics: the disk does not take events; they wait in memory"), 2u);
        EXPECT_EQ(logged("analytics: 3 events were lost: the disk did not take them and the collector did not have "
                         "them by the exit"),
                  1u);
        if (c.fullDisk) {
            EXPECT_FALSE(std::filesystem::exists(folder / "delivered.new")) << "an empty file was left";
        }
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace analytics_test
