/*
 * Runs each task on its own thread and keeps the threads in a list under a mutex until they are
 * joined. A worker raises its finished flag last, and a later start joins the flagged ones.
 * stopAndJoin takes the rest, and start refuses from then on.
 */
#include "engine/platform/worker_threads.h"

namespace engine {

WorkerThreads::~WorkerThreads() { stopAndJoin(); }

bool WorkerThreads::start(Task task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    joinFinishedLocked();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, task = std::move(task), finished] {
        task(stopping_);
        *finished = true;
    });
    workers_.push_back({std::move(thread), std::move(finished)});
    return true;
}

void WorkerThreads::stopAndJoin() {
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Joining happens outside the lock, so a task that calls start or runningCount meanwhile
        // cannot deadlock.
        workers.swap(workers_);
    }
    for (Worker& worker : workers) {
        if (worker.thread.joinable()) worker.thread.join();
    }
}

std::size_t WorkerThreads::runningCount() const {
    std::lock_guard lock(mutex_);
    std::size_t running = 0;
    for (const Worker& worker : workers_) running += *worker.finished ? 0 : 1;
    return running;
}

void WorkerThreads::joinFinishedLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
