/*
 * Checks a queue of jobs that other code posts and one thread runs by calling drain(). The tests
 * cover order and counting, then jobs that throw, then eight threads posting while the main thread
 * drains. Jobs capture test locals by reference, so each test drains them before those locals go
 * away.
 */
#include "engine/platform/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using engine::MainThreadDispatcher;

TEST(MainThreadDispatcher, RunsQueuedJobsInOrderAndLeavesLatePostsForTheNextDrain) {
    MainThreadDispatcher dispatcher;
    std::vector<std::string> ran;
    dispatcher.post([&] { ran.push_back("first"); });
    dispatcher.post({});  // ignored
    dispatcher.post([&] {
        ran.push_back("second");
        dispatcher.post([&] { ran.push_back("posted during drain"); });
    });
    dispatcher.post([&] { ran.push_back("third"); });
    // Four posts but three pending: the empty function never enters the queue.
    EXPECT_EQ(dispatcher.pendingCount(), 3u);

    EXPECT_EQ(dispatcher.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    // The job posted by "second" was not run by the drain that was under way. A job that keeps
    // reposting itself therefore cannot hold one drain forever.
    EXPECT_EQ(dispatcher.pendingCount(), 1u);

    EXPECT_EQ(dispatcher.drain(), 1u);
    EXPECT_EQ(ran.back(), "posted during drain");
    EXPECT_EQ(dispatcher.drain(), 0u);
}

TEST(MainThreadDispatcher, ThrowingJobsAreReportedAndTheRestStillRun) {
    MainThreadDispatcher dispatcher;
    std::vector<std::string> errors;
    dispatcher.setErrorSink([&](const std::string& line) { errors.push_back(line); });
    int ranAfterFailures = 0;
    dispatcher.post([] { throw std::runtime_error("reward delivery failed"); });
    dispatcher.post([] { throw 42; });
    dispatcher.post([&] { ++ranAfterFailures; });

    // Jobs that throw still count as run, so the total is three although only one finished.
    EXPECT_EQ(dispatcher.drain(), 3u);
    EXPECT_EQ(ranAfterFailures, 1);
    EXPECT_EQ(errors, (std::vector<std::string>{"Main-thread job failed: reward delivery failed",
                                                "Main-thread job failed: unknown exception"}));
}

TEST(MainThreadDispatcher, JobsFromManyThreadsRunOnceEachOnTheDrainingThreadInPostingOrder) {
    constexpr int kThreads = 8;
    constexpr int kJobsPerThread = 2000;
    MainThreadDispatcher dispatcher;
    const auto mainThread = std::this_thread::get_id();
    // Plain ints, unlike the atomic counters, because only jobs touch them and those should all
    // run on the draining thread.
    std::vector<int> nextExpected(kThreads, 0);
    std::atomic<int> offThreadRuns{0};
    int outOfOrder = 0;

    std::atomic<int> postersDone{0};
    std::vector<std::thread> posters;
    for (int thread = 0; thread < kThreads; ++thread) {
        posters.emplace_back([&, thread] {
            for (int sequence = 0; sequence < kJobsPerThread; ++sequence) {
                dispatcher.post([&, thread, sequence] {
                    if (std::this_thread::get_id() != mainThread) ++offThreadRuns;
                    if (nextExpected[thread] != sequence) ++outOfOrder;
                    nextExpected[thread] = sequence + 1;
                });
            }
            // Counted after the thread's last post, so once this reaches 8 every job is queued and
            // the drain after the joins collects what is left.
            ++postersDone;
        });
    }
    std::size_t total = 0;
    while (postersDone < kThreads) total += dispatcher.drain();  // drain while others post
    for (auto& poster : posters) poster.join();
    total += dispatcher.drain();

    EXPECT_EQ(total, static_cast<std::size_t>(kThreads * kJobsPerThread));
    EXPECT_EQ(nextExpected, std::vector<int>(kThreads, kJobsPerThread));
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offThreadRuns, 0);
}

}  // namespace
