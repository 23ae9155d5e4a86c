// The network's events without a thread, as in the browser page: they wait for the host's loop.
#include "services/ads/loop_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "services/ads/ad_sdk.h"

namespace {

using namespace std::chrono_literals;

TEST(LoopEvents, DueJobsRunInDueOrderOnlyWhenTheLoopAsks) {
    adsdk::LoopEvents events;
    std::vector<std::string> ran;
    auto note = [&](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    events.post(0.05, note("late"));
    events.post(0, note("first"));
    events.post(0, note("second"));  // a tie: posting order
    events.post(60, note("much later"));
    events.post(0, [&] {
        ran.push_back("poster");
        events.post(0, note("posted by a job"));
    });
    EXPECT_TRUE(ran.empty()) << "ran inside post()";
    EXPECT_EQ(events.runDue(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "poster"}));
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(events.runDue(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "poster", "posted by a job", "late"}));
    EXPECT_EQ(events.pendingCount(), 1u);
    events.stop();
    events.post(0, note("after stop"));
    EXPECT_EQ(events.pendingCount(), 0u);
    EXPECT_EQ(events.runDue(), 0u);
    EXPECT_EQ(ran.size(), 5u);
}

// The network on the host's loop: nothing is heard until the loop asks, then every event in
// order on the loop's thread, the same events the threaded network raises.
TEST(LoopEvents, TheNetworkOnTheHostLoopAnswersOnlyFromDeliverDueEvents) {
    adsdk::FillScript script;
    script.startSeconds = 0.01;
    script.eventSeconds = 0.005;
    for (auto& kind : script.kinds) {
        kind.loadSeconds = 0.02;
        kind.showSeconds = 0.03;
    }
    adsdk::AdSdk sdk(script, adsdk::EventDelivery::HostLoop);
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    auto note = [&](std::string what) {
        return [&, what] {
            heard.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    };
    sdk.setInitializationHandler([&](bool success, const adsdk::AdError&) { note(success ? "started" : "refused")(); });
    adsdk::FullScreenHandlers handlers;
    handlers.loaded = note("loaded");
    handlers.opened = note("opened");
    handlers.rewardEarned = note("reward");
    handlers.closed = note("closed");
    sdk.rewarded().addListener(handlers);
    sdk.start();
    sdk.rewarded().load();
    std::this_thread::sleep_for(40ms);
    EXPECT_TRUE(heard.empty()) << "heard without the loop";
    EXPECT_TRUE(sdk.busy());
    EXPECT_EQ(sdk.deliverDueEvents(), 2u);
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "loaded"}));
    sdk.rewarded().show();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    int idleWhileOwed = 0;  // loop turns with events still to come and the network saying it owes none
    while (heard.size() < 5 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
        sdk.deliverDueEvents();
        if (heard.size() < 5 && !sdk.busy()) ++idleWhileOwed;
    }
    EXPECT_EQ(idleWhileOwed, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "loaded", "opened", "reward", "closed"}));
    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_FALSE(sdk.busy());
}

}  // namespace
