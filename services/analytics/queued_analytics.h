// The analytics service the game runs on: every event is queued on disk before send returns
// (see EventQueue), and a worker thread delivers the queue to a collector in batches.
//
// - send costs the main thread one formatted line and one write(2); it never waits for the
//   network, the worker or the disk's flush.
// - The worker posts {"events":[...]} as JSON and moves past a batch only when the collector
//   answers with a 2xx. A failure or time-out is retried after a growing, capped delay.
// - Without a collector the queue stays on disk as the local event log.
// - Past the queue's cap the oldest events are dropped, and one "Analytics_Events_Dropped"
//   event says how many.
// - shutdown (also from the destructor) delivers what it can within the exit deadline; the
//   rest waits on disk for the next start.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/platform/analytics_service.h"
#include "engine/platform/error_sink.h"
#include "services/analytics/analytics_settings.h"
#include "services/analytics/event_line.h"
#include "services/analytics/event_queue.h"

namespace analytics {

class QueuedAnalytics final : public engine::AnalyticsService {
public:
    using EventLog = std::function<void(std::string_view line)>;

    // `folder` holds the queue (made when missing). `log` gets the service's own diagnostic
    // lines, from any thread (calls are serialised); `eventLog`, when set, gets one line per
    // event on the sending thread.
    QueuedAnalytics(std::string folder, AnalyticsSettings settings, engine::ErrorSink log = {}, EventLog eventLog = {});
    ~QueuedAnalytics() override;
    QueuedAnalytics(const QueuedAnalytics&) = delete;
    QueuedAnalytics& operator=(const QueuedAnalytics&) = delete;

    void send(std::string_view name, const engine::EventParameters& parameters) override;

    // Delivers within the exit deadline, then stops the worker. Later sends are still queued
    // on disk. Safe to call twice.
    void shutdown();

    // True once the worker has found nothing left to deliver after this call began (false at
    // the time-out). For tests and benchmarks.
    bool waitUntilDelivered(std::chrono::milliseconds timeout);

    const AnalyticsSettings& settings() const { return settings_; }

private:
    // Segments small enough that dropping past the cap frees disk space soon.
    static std::size_t eventsPerSegment(std::size_t cap);
    // Starts the worker thread (the page's timer rounds in the browser); the constructor's last step.
    void startDelivery();
    void run();
    // Drops the oldest events past the cap and queues the counter event.
    void enforceCap();
    // One post of the next batch; the line to log when the collector did not take it.
    std::optional<std::string> deliverBatch(std::chrono::milliseconds timeout);
    void report(const std::string& line);

    AnalyticsSettings settings_;
    engine::ErrorSink log_;
    std::mutex logMutex_;
    EventLog eventLog_;
    EventIds ids_;
    EventQueue queue_;

    std::mutex mutex_;
    std::condition_variable wake_;      // the worker waits on it
    std::condition_variable progress_;  // waitUntilDelivered and shutdown wait on it
    bool flushing_ = false;
    bool finished_ = false;
    std::uint64_t nudges_ = 0;
    std::uint64_t startedRounds_ = 0;
    std::uint64_t lastIdleRound_ = 0;  // the last round that found nothing to deliver
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> abort_{false};  // cuts a post short once the exit deadline has passed
    std::thread worker_;
};

}  // namespace analytics
