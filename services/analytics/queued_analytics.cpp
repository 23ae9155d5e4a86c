/*
 * Runs delivery on one worker thread, in rounds. A round takes the next post from the queue, sends
 * it and settles the answer with mutex_ released, then takes mutex_ again to go on at once, wait
 * or finish. mutex_ guards the flags and round counters through which shutdown and
 * waitUntilDelivered steer the worker, while queueMutex_ guards the queue; the two are not held
 * together here. startDelivery must come before shutdown, which joins the thread.
 */
#include "services/analytics/queued_analytics.h"

#include <algorithm>
#include <optional>

namespace analytics {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Rounds to the nearest tenth and leaves out a zero tenth: 1250 ms gives 13 tenths, "1.3 s"; 2000
// ms gives "2 s".
std::string seconds(milliseconds delay) {
    const auto tenths = (delay.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

void QueuedAnalytics::startDelivery() {
    worker_ = std::thread([this] { run(); });
}

QueuedAnalytics::~QueuedAnalytics() { shutdown(); }

// Has a mutex of its own because callers may already hold mutex_ (run) or queueMutex_ (trimToCap).
void QueuedAnalytics::report(const std::string& line) {
    std::lock_guard lock(logMutex_);
    engine::reportError(log_, line);
}

void QueuedAnalytics::run() {
    milliseconds retryDelay = settings_.firstRetryDelay;
    std::unique_lock lock(mutex_);
    while (true) {
        // These copies belong to the round; comparing them with the members afterwards shows what
        // changed while mutex_ was released.
        const std::uint64_t round = ++startedRounds_;
        const bool flushing = flushing_;
        const std::uint64_t nudges = nudges_;
        const auto deadline = deadline_;
        lock.unlock();

        {
            std::lock_guard queueLock(queueMutex_);
            queue_.rollIfFull();
        }
        bool delivered = false, failed = false;
        std::optional<std::string> failure;
        Outgoing outgoing = settings_.collectorUrl.empty() ? Outgoing{} : takeNext();
        const bool sending = outgoing.from != Outgoing::From::Nothing;
        if (sending) {
            milliseconds timeout = postTimeout();
            if (flushing)
                timeout = std::min(timeout, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
            if (timeout.count() > 0) {
                const engine::HttpResponse response =
                    engine::httpPost(settings_.collectorUrl, outgoing.body, "application/json", timeout, &abort_);
                Settled settled = settle(outgoing, response);
                delivered = settled.verdict != Verdict::Failed;
                failed = !delivered;
                if (settled.verdict == Verdict::Refused) report(settled.line);
                if (settled.verdict == Verdict::Failed) failure = settled.line;
            } else {
                putBack();
                failed = true;  // the exit deadline has passed
            }
        }
        const bool empty = nothingToDeliver();

        lock.lock();
        if (empty) lastIdleRound_ = round;
        progress_.notify_all();
        // This round's time-out was not cut to the exit deadline, so its failure doesn't end
        // delivery yet.
        if (flushing_ && !flushing) {  // the exit began during this round: one more, in a hurry
            if (failure) report(*failure);
            continue;
        }
        if (flushing_ && (!sending || empty || failed || Clock::now() >= deadline_)) {
            if (failure) report(*failure + "; the rest waits for the next start");
            break;
        }
        // A refused post counts as delivered here, so the search for the refused event goes on
        // without a delay.
        if (delivered) {
            retryDelay = settings_.firstRetryDelay;
            continue;  // more may be waiting
        }
        if (failure) report(*failure + "; trying again in " + seconds(retryDelay));
        // Compared with the copies from the round's start, so a nudge or exit that came during the
        // post ends the wait at once. After failures the delay doubles up to its cap: 1, 2, 4,
        // then 5 s with a 5 s cap.
        wake_.wait_for(lock, failed ? retryDelay : settings_.gatherInterval,
                       [&] { return flushing_ != flushing || nudges_ != nudges; });
        if (failed) retryDelay = std::min(retryDelay * 2, settings_.longestRetryDelay);
    }
    finished_ = true;
    progress_.notify_all();
}

bool QueuedAnalytics::waitUntilDelivered(milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // A round that began before this call may have missed events sent just before it.
    const std::uint64_t wanted = startedRounds_ + 1;
    // Wakes a waiting worker; a busy one sees the changed count when its round ends and skips its
    // wait.
    ++nudges_;
    wake_.notify_all();
    progress_.wait_for(lock, timeout, [&] { return lastIdleRound_ >= wanted || finished_; });
    return lastIdleRound_ >= wanted;
}

void QueuedAnalytics::shutdown() {
    std::unique_lock lock(mutex_);
    if (!worker_.joinable()) return;
    if (!flushing_) {
        flushing_ = true;
        deadline_ = Clock::now() + settings_.exitDeadline;
        wake_.notify_all();
    }
    // A post still running at the deadline is cut short.
    if (!progress_.wait_until(lock, deadline_, [&] { return finished_; })) abort_ = true;
    // The worker needs mutex_ to finish its round, so joining with it held would deadlock.
    lock.unlock();
    worker_.join();
    if (const std::size_t lost = lostEvents(); lost > 0)
        report("analytics: " + std::to_string(lost) +
               " events were lost: the disk did not take them and the collector did not have them by the exit");
}

}  // namespace analytics
