/*
 * Keeps jobs in a map ordered by due time and then sequence number, until the host calls runDue().
 * The mutex guards the map, the counter and the stop flag, and is released while a job runs.
 */
#include "services/ads/loop_events.h"

namespace adsdk {

void LoopEvents::post(double delaySeconds, Job job) {
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.emplace(std::make_pair(due, sequence_++), std::move(job));
}

void LoopEvents::stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
}

std::size_t LoopEvents::runDue() {
    std::unique_lock lock(mutex_);
    const Clock::time_point now = Clock::now();
    // With sequence_ at 7, jobs 0 to 6 may run now; one posted meanwhile gets 7 or more and waits.
    const std::uint64_t postedBefore = sequence_;
    std::size_t ran = 0;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->first.first > now) break;
        if (it->first.second >= postedBefore) {  // posted by a job of this call
            ++it;
            continue;
        }
        Job job = std::move(it->second);
        queue_.erase(it);
        lock.unlock();  // the job may post more
        job();
        ++ran;
        lock.lock();
        if (stopping_) break;
        // The map may have changed while unlocked, so the scan restarts.
        it = queue_.begin();
    }
    return ran;
}

std::size_t LoopEvents::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace adsdk
