// What every build of the service shares: opening the queue, an event becoming one line in
// the queue before send returns, the cap on the queue, and what each post carries and what
// becomes of it. When a round posts (a worker thread, or the page's timers in the browser) is
// in queued_analytics.cpp and web/queued_analytics_web.cpp.
#include <algorithm>

#include "services/analytics/queued_analytics.h"

namespace analytics {
namespace {

constexpr const char* kDroppedEvent = "Analytics_Events_Dropped";

// 408 (time-out) and 429 (too many requests) ask for the same batch again later; any other 4xx
// says the collector will never take it.
bool refusedForGood(const engine::HttpResponse& response) {
    // An answer with an error text counts as a failure whatever its status, so the batch is kept
    // and retried.
    return response.error.empty() && response.statusCode >= 400 && response.statusCode < 500 &&
           response.statusCode != 408 && response.statusCode != 429;
}

std::string describe(const engine::HttpResponse& response) {
    return response.error.empty() ? "HTTP " + std::to_string(response.statusCode) : response.error;
}

std::string wrap(const std::string& events) { return "{\"events\":[" + events + "]}"; }

}  // namespace

// An eighth of the cap within 16 to 4096: a cap of 10000 gives 1250, a cap of 100 gives 12, raised
// to 16.
std::size_t QueuedAnalytics::eventsPerSegment(std::size_t cap) { return std::clamp<std::size_t>(cap / 8, 16, 4096); }

QueuedAnalytics::QueuedAnalytics(std::string folder, AnalyticsSettings settings, engine::ErrorSink log,
                                 EventLog eventLog)
    : settings_(std::move(settings)), log_(std::move(log)), eventLog_(std::move(eventLog)),
      queue_(std::move(folder), eventsPerSegment(settings_.queueCapEvents),
             [this](const std::string& line) { report(line); }) {
    // Read before trimToCap, which adds to this total; the other way round, the stored count would
    // overwrite what was just dropped. The worker starts last because it uses all of this state.
    dropped_ = queue_.readDropCount();
    trimToCap();  // a queue left by a run with a larger cap
    startDelivery();
}

void QueuedAnalytics::send(std::string_view name, const engine::EventParameters& parameters) {
    std::string line = formatEventLine(ids_.next(), std::chrono::system_clock::now(), name, parameters);
    if (eventLog_) eventLog_("Analytics event: " + line);
    // Appends without queueMutex_, then trimToCap takes it; the mutex isn't recursive, so send
    // must not hold it here.
    if (queue_.append(line)) {
        trimToCap();
        return;
    }
    std::lock_guard lock(queueMutex_);
    if (!memoryReported_)
        report("analytics: the disk does not take events; they wait in memory (at most " +
               std::to_string(kMemoryEvents) + ") until they are delivered");
    memoryReported_ = true;
    // A full memory queue turns away the new event instead of dropping the oldest: a batch being
    // posted is a copy of the front, and settle later erases that many from the front.
    if (memory_.size() >= kMemoryEvents) {
        ++lostToMemoryCap_;
        countDropped(1);
        return;
    }
    memory_.push_back(std::move(line));
}

void QueuedAnalytics::trimToCap() {
    std::lock_guard lock(queueMutex_);
    const std::size_t pending = queue_.pendingCount();
    if (pending <= settings_.queueCapEvents) {
        // Dropping leaves exactly the cap, so the next event exceeds it again and stays
        // unreported; only a call that finds the queue within its cap arms the report again.
        capReported_ = false;
        return;
    }
    const std::size_t dropped = queue_.dropOldest(pending - settings_.queueCapEvents);
    // The cursor stays at the start of a batch while it is posted, so the oldest events are that
    // batch's own. The count stops at its size: with 50 lines and 48 already dropped, dropping 5
    // more adds 2.
    if (inFlight_.active) inFlight_.dropped += std::min(dropped, inFlight_.lines - inFlight_.dropped);
    countDropped(dropped);
    if (!capReported_)
        report("analytics: the queue is full (" + std::to_string(settings_.queueCapEvents) +
               " events); the oldest are dropped, and one event counts them");
    capReported_ = true;
}

// The caller holds queueMutex_. The total is written at each change so that the next run can still
// report it.
void QueuedAnalytics::countDropped(std::uint64_t events) {
    if (events == 0) return;
    dropped_.total += events;
    dropped_.id = ids_.next();  // a new total is a new event: a collector must not take it for a copy
    queue_.writeDropCount(dropped_);
}

// Chooses the counter first, then disk, then memory. Apart from damaged lines it removes nothing:
// settle does that once the answer is known, so a failed post is simply taken again. A retried
// counter keeps its id until the total changes.
QueuedAnalytics::Outgoing QueuedAnalytics::takeNext() {
    std::lock_guard lock(queueMutex_);
    Outgoing out;
    if (dropped_.total > 0) {
        out.from = Outgoing::From::Counter;
        out.count = 1;
        out.counterTotal = dropped_.total;
        out.onlyEvent = formatEventLine(dropped_.id, std::chrono::system_clock::now(), kDroppedEvent,
                                        {{"count", std::to_string(dropped_.total)}});
        out.body = wrap(out.onlyEvent);
        return out;
    }
    const std::size_t limit = refusalLimit_ > 0 ? refusalLimit_ : settings_.batchEvents;
    while (queue_.pendingCount() > 0) {
        QueueBatch batch = queue_.readBatch(limit, settings_.batchBytes);
        if (batch.count == 0) {  // only damaged lines, already reported
            // Moves the cursor past the damaged lines, or the same ones would be read again. If no
            // line was walked over at all, the loop must stop, since pendingCount would stay above
            // zero.
            queue_.acknowledge(batch);
            if (batch.lines == 0) break;
            continue;
        }
        out.from = Outgoing::From::Disk;
        out.count = batch.count;
        if (batch.count == 1) out.onlyEvent = batch.events;
        out.body = wrap(batch.events);
        inFlight_ = {true, batch.lines, 0};
        out.batch = std::move(batch);
        return out;
    }
    if (!memory_.empty()) {
        std::string events;
        std::size_t taken = 0;
        // The size is checked before an event is added, so the last one may pass batchBytes; an
        // event larger than the limit can still go out alone.
        while (taken < memory_.size() && taken < limit && events.size() < settings_.batchBytes) {
            if (taken > 0) events.push_back(',');
            events += memory_[taken++];
        }
        out.from = Outgoing::From::Memory;
        out.count = taken;
        if (taken == 1) out.onlyEvent = memory_.front();
        out.body = wrap(events);
    }
    return out;
}

// Turns the answer into changes to the queue. A failure removes nothing and leaves refusalLimit_
// as it is; events dropped from the batch meanwhile stay counted as dropped.
QueuedAnalytics::Settled QueuedAnalytics::settle(const Outgoing& out, const engine::HttpResponse& response) {
    std::lock_guard lock(queueMutex_);
    const InFlight inFlight = inFlight_;
    inFlight_ = {};
    const bool taken = response.succeeded();
    const bool refused = !taken && refusedForGood(response);
    if (!taken && !refused) {
        ++failuresInARow_;
        return {Verdict::Failed, "analytics: the collector did not take " + std::to_string(out.count) + " events (" +
                                     describe(response) + ")"};
    }
    failuresInARow_ = 0;
    if (refused && out.count > 1) {
        // Nothing is removed, so the next post starts at the same event. With batches of 8 and
        // event 3 refused: 1-8 and 1-4 are refused, 1-2 taken, 3-6 and 3-4 refused, then 3 alone
        // is set aside. A count of at least 2 keeps the half above 0, which would mean no search.
        refusalLimit_ = out.count / 2;
        return {Verdict::Refused, "analytics: the collector refused " + std::to_string(out.count) + " events (" +
                                      describe(response) +
                                      "); they are sent in smaller batches to find the one it refuses"};
    }
    Settled settled;
    if (refused) {
        // Goes on to the switch below, which removes the event just as if it had been taken;
        // otherwise it would block everything behind it.
        queue_.setAside(out.onlyEvent);
        settled = {Verdict::Refused, "analytics: the collector refused an event for good (" + describe(response) +
                                         "); it is kept in rejected.jsonl and the rest go on"};
    } else if (refusalLimit_ > 0) {
        // Grows back step by step after each accepted post, 1, 2, 4, until the normal batch size
        // ends the search.
        refusalLimit_ *= 2;
        if (refusalLimit_ >= settings_.batchEvents) refusalLimit_ = 0;
    }
    switch (out.from) {
        case Outgoing::From::Counter:
            // Drops counted while it was posted stay for the next counter.
            dropped_.total -= std::min(dropped_.total, out.counterTotal);
            // With 5 posted and 2 more dropped meanwhile, 7 becomes 2 and goes out under a new id,
            // so it isn't mistaken for the counter already sent.
            dropped_.id = dropped_.total > 0 ? ids_.next() : std::string();
            queue_.writeDropCount(dropped_);
            break;
        case Outgoing::From::Disk:
            queue_.acknowledge(out.batch);
            // Events dropped while the batch was posted have arrived after all.
            if (taken && inFlight.dropped > 0) {
                // Only for a batch that was taken; dropped events of a refused one stay counted.
                // The minimum keeps the unsigned total from wrapping below zero.
                dropped_.total -= std::min<std::uint64_t>(dropped_.total, inFlight.dropped);
                dropped_.id = dropped_.total > 0 ? ids_.next() : std::string();
                queue_.writeDropCount(dropped_);
            }
            break;
        case Outgoing::From::Memory:
            // send only adds at the back, so the posted events are still the first ones.
            memory_.erase(memory_.begin(),
                          memory_.begin() + static_cast<std::ptrdiff_t>(std::min(out.count, memory_.size())));
            break;
        case Outgoing::From::Nothing: break;
    }
    return settled;
}

// The events never left the queue, so only the in-flight record is cleared; left active, it would
// claim later drops for a batch that was not sent.
void QueuedAnalytics::putBack() {
    std::lock_guard lock(queueMutex_);
    inFlight_ = {};
}

std::chrono::milliseconds QueuedAnalytics::postTimeout() {
    std::lock_guard lock(queueMutex_);
    std::chrono::milliseconds timeout = settings_.requestTimeout;
    // With 10 s first and 60 s longest, three failures give 20, 40, 80, cut to 60. Stopping at the
    // longest keeps a long run of failures from overflowing the value.
    for (int i = 0; i < failuresInARow_ && timeout < settings_.longestRequestTimeout; ++i) timeout *= 2;
    return std::min(timeout, settings_.longestRequestTimeout);
}

// Includes the unreported drop count, which queuedEvents leaves out, so waitUntilDelivered also
// waits for the counter event.
bool QueuedAnalytics::nothingToDeliver() {
    std::lock_guard lock(queueMutex_);
    return queue_.pendingCount() == 0 && memory_.empty() && dropped_.total == 0;
}

std::size_t QueuedAnalytics::queuedEvents() {
    std::lock_guard lock(queueMutex_);
    return queue_.pendingCount() + memory_.size();
}

// Events still on disk are not lost, as the next start delivers them. shutdown asks after the
// join, when the worker can no longer empty memory_.
std::size_t QueuedAnalytics::lostEvents() {
    std::lock_guard lock(queueMutex_);
    return memory_.size() + lostToMemoryCap_;
}

}  // namespace analytics
