// send() on the calling thread, with the disk write, as a frame would pay it: median, 99th
// percentile and worst of single calls (a frame is 16.7 ms; the aim is under 20 us). Then the
// worker's delivery of a queued backlog to a collector on 127.0.0.1, in events per second.
//   analytics_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "services/analytics/queued_analytics.h"
#include "tests/services/analytics/test_collector.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path freshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() /
                  (std::string("brannock-bench-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

analytics::AnalyticsSettings benchSettings(std::string url) {
    analytics::AnalyticsSettings settings;
    settings.collectorUrl = std::move(url);
    settings.queueCapEvents = 100000000;  // nothing dropped while measuring
    settings.gatherInterval = std::chrono::milliseconds(1);
    return settings;
}

const engine::EventParameters kBanner{{"0.1", "ADMOB_BANNER"}};

// Times each call on its own; reports the median, the 99th percentile and the worst.
void timeSends(benchmark::State& state, analytics::QueuedAnalytics& service) {
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    for (auto _ : state) {
        const auto began = Clock::now();
        service.send("Ads_Analysis", kBanner);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
    }
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    // Waits the thread chose (a lock, the disk) against the scheduler taking the core away.
    state.counters["waits"] = static_cast<double>(after.ru_nvcsw - before.ru_nvcsw);
    state.counters["preempted"] = static_cast<double>(after.ru_nivcsw - before.ru_nivcsw);
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["worst_us"] = micros.back();
    state.counters["over_1ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

void SendToTheLocalLog(benchmark::State& state) {
    auto folder = freshFolder("local");
    analytics::QueuedAnalytics service(folder.string(), benchSettings(""));
    timeSends(state, service);
    std::filesystem::remove_all(folder);
}
BENCHMARK(SendToTheLocalLog)->Iterations(50000)->Unit(benchmark::kMicrosecond);

// The worker posts to a collector at the same time, so the queue rolls and the cursor moves
// while the main thread sends.
void SendWhileDelivering(benchmark::State& state) {
    auto folder = freshFolder("delivering");
    analytics_test::TestCollector collector;
    analytics::QueuedAnalytics service(folder.string(), benchSettings(collector.url()));
    timeSends(state, service);
    service.waitUntilDelivered(std::chrono::seconds(60));
    std::filesystem::remove_all(folder);
}
BENCHMARK(SendWhileDelivering)->Iterations(50000)->Unit(benchmark::kMicrosecond);

// A backlog of `events` left by an offline run, delivered by the next start.
void DeliverABacklog(benchmark::State& state) {
    const auto events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = freshFolder("backlog");
        {
            analytics::QueuedAnalytics offline(folder.string(), benchSettings(""));
            for (int n = 0; n < events; ++n)
                offline.send("Ads_Analysis", {{"0.1", "ADMOB_BANNER"}, {"n", std::to_string(n)}});
        }
        analytics_test::TestCollector collector;
        state.ResumeTiming();
        const auto began = Clock::now();
        analytics::QueuedAnalytics online(folder.string(), benchSettings(collector.url()));
        if (!collector.waitForEvents(static_cast<std::size_t>(events), std::chrono::seconds(120)))
            state.SkipWithError("the backlog did not arrive");
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        state.counters["events_per_s"] = events / seconds;
        state.PauseTiming();
        online.shutdown();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(DeliverABacklog)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
