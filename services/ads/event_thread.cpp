/*
 * Jobs sit in a map ordered by due time and then by sequence number, and one thread runs the
 * earliest when its time comes. The mutex guards the map and the stop flag; post() and stop() wake
 * the thread so it looks at both again.
 */
#include "services/ads/event_thread.h"

namespace adsdk {

// thread_ is declared last, so everything run() touches exists before the thread starts.
EventThread::EventThread() : thread_([this] { run(); }) {}

EventThread::~EventThread() { stop(); }

void EventThread::post(double delaySeconds, Job job) {
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.emplace(std::make_pair(due, sequence_++), std::move(job));
    }
    wake_.notify_one();
}

void EventThread::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void EventThread::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = queue_.begin();
        const Clock::time_point due = first->first.first;  // a copy: the node may go while we wait
        if (due > Clock::now()) {
            wake_.wait_until(lock, due);
            // Look again from the top: an earlier job may have arrived meanwhile.
            continue;
        }
        Job job = std::move(first->second);
        queue_.erase(first);
        // The lock is released so that the job itself can call post().
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace adsdk
