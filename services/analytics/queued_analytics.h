// The analytics service the game runs on: every event is queued on disk before send returns
// (see EventQueue), and a worker thread delivers the queue to a collector in batches.
//
// - send costs the main thread one formatted line and one write(2); it never waits for the
//   network, the worker or the disk's flush. Past the queue's cap it drops the oldest events
//   then and there.
// - The worker posts {"events":[...]} as JSON and moves past a batch only when the collector
//   answers with a 2xx. A failure or time-out (5xx, 408, 429, no answer) is retried after a
//   growing, capped delay, and each retry waits longer for its answer, so a slow collector gets
//   through. Delivery is at least once: the event ids let a collector drop a copy.
// - Any other 4xx refuses the batch for good: it is split until the one event the collector
//   refuses is found, and that event is set aside (rejected.jsonl) so the rest flow.
// - Dropped events are counted in one running total beside the queue, never dropped itself; an
//   "Analytics_Events_Dropped" event carries it to the collector before the next batch.
// - When the disk refuses an event (full, or no folder), it waits in a small queue in memory
//   and is delivered all the same; what is still there at exit is lost, and the exit says how
//   many.
// - Without a collector the queue stays on disk as the local event log.
// - shutdown (also from the destructor) delivers what it can within the exit deadline; the
//   rest waits on disk for the next start.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/platform/analytics_service.h"
#include "engine/platform/error_sink.h"
#include "engine/platform/http_client.h"
#include "services/analytics/analytics_settings.h"
#include "services/analytics/event_line.h"
#include "services/analytics/event_queue.h"

namespace analytics {

class QueuedAnalytics final : public engine::AnalyticsService {
public:
    using EventLog = std::function<void(std::string_view line)>;

    // Events kept in memory while the disk refuses them.
    static constexpr std::size_t kMemoryEvents = 1000;

    // `folder` holds the queue (made when missing). `log` gets the service's own diagnostic
    // lines, from any thread (calls are serialised); `eventLog`, when set, gets one line per
    // event on the sending thread.
    QueuedAnalytics(std::string folder, AnalyticsSettings settings, engine::ErrorSink log = {}, EventLog eventLog = {});
    ~QueuedAnalytics() override;
    QueuedAnalytics(const QueuedAnalytics&) = delete;
    QueuedAnalytics& operator=(const QueuedAnalytics&) = delete;

    void send(std::string_view name, const engine::EventParameters& parameters) override;

    // Delivers within the exit deadline, then stops the worker and says how many events were
    // lost. Later sends are still queued on disk. Safe to call twice.
    void shutdown();

    // True once the worker has found nothing left to deliver after this call began (false at
    // the time-out). For tests and benchmarks.
    bool waitUntilDelivered(std::chrono::milliseconds timeout);

    // Events waiting to be delivered, on disk and in memory. For tests.
    std::size_t queuedEvents();

    const AnalyticsSettings& settings() const { return settings_; }

private:
    // One post: the drop counter alone, or a batch from the disk queue or from memory.
    struct Outgoing {
        enum class From { Nothing, Counter, Disk, Memory };
        From from = From::Nothing;
        QueueBatch batch;  // From::Disk
        std::size_t count = 0;
        std::uint64_t counterTotal = 0;  // From::Counter
        std::string body;                // {"events":[...]}
        std::string onlyEvent;           // the line, when the post holds one event
    };
    enum class Verdict { Taken, Refused, Failed };
    struct Settled {
        Verdict verdict = Verdict::Taken;
        std::string line;  // what to log; empty when taken
    };

    // Segments small enough that dropping past the cap frees disk space soon.
    static std::size_t eventsPerSegment(std::size_t cap);
    // Starts the worker thread (the page's timer rounds in the browser); the constructor's last step.
    void startDelivery();
    void run();
    void report(const std::string& line);

    // --- shared by both deliveries (queued_analytics_events.cpp), each under queueMutex_ ---
    // Drops the oldest events past the cap and counts them.
    void trimToCap();
    void countDropped(std::uint64_t events);
    // The next post, or From::Nothing.
    Outgoing takeNext();
    // What became of a post: acknowledged, refused for good (split or set aside) or failed.
    Settled settle(const Outgoing& outgoing, const engine::HttpResponse& response);
    // A post taken but never sent (the exit deadline came first).
    void putBack();
    // The time-out of the next post: the first, doubled after each failure in a row, capped.
    std::chrono::milliseconds postTimeout();
    bool nothingToDeliver();
    std::size_t lostEvents();

    AnalyticsSettings settings_;
    engine::ErrorSink log_;
    std::mutex logMutex_;
    EventLog eventLog_;
    EventIds ids_;
    EventQueue queue_;

    // The queue's worker side, the memory queue and the counts, from any thread.
    std::mutex queueMutex_;
    std::deque<std::string> memory_;
    std::size_t lostToMemoryCap_ = 0;
    bool memoryReported_ = false;
    DropCount dropped_;
    bool capReported_ = false;
    // The disk batch being posted: events dropped from it meanwhile and then acknowledged
    // were delivered, not lost.
    struct InFlight {
        bool active = false;
        std::size_t lines = 0;
        std::size_t dropped = 0;
    } inFlight_;
    std::size_t refusalLimit_ = 0;  // while looking for a refused event: the batch size; 0 otherwise
    int failuresInARow_ = 0;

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
