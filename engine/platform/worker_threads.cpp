/*
 * Each task gets its own thread, whose finished flag tells the owner that joining it will not
 * block for long. Starting a task first joins finished threads; stopping raises the shared flag,
 * takes the list, waits, then joins or detaches. mutex_ guards the list.
 */
#include "engine/platform/worker_threads.h"

namespace engine {

WorkerThreads::~WorkerThreads() { stopAndJoin(); }

bool WorkerThreads::start(Task task) {
    std::lock_guard lock(mutex_);
    if (shared_->stopping) return false;
    joinFinishedLocked();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Captures shared_ by copy and not `this`, since a detached thread may outlive the owner.
    std::thread thread([shared = shared_, task = std::move(task), finished] {
        task(shared->stopping);
        {
            // Without this lock the flag could turn true between the waiter's check and its sleep,
            // and the wake-up would be lost.
            std::lock_guard done(shared->mutex);
            *finished = true;
        }
        shared->finishedOne.notify_all();
    });
    workers_.push_back({std::move(thread), std::move(finished)});
    return true;
}

std::size_t WorkerThreads::stopAndJoin(std::chrono::milliseconds wait) {
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        shared_->stopping = true;
        // Taking the list out lets the wait below run without mutex_, so runningCount() is not
        // blocked meanwhile.
        workers.swap(workers_);
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->finishedOne.wait_until(lock, deadline, [&] {
            for (const Worker& worker : workers)
                if (!*worker.finished) return false;
            return true;
        });
    }
    std::size_t leftRunning = 0;
    for (Worker& worker : workers) {
        if (!worker.thread.joinable()) continue;
        if (*worker.finished) {
            worker.thread.join();
        } else {
            worker.thread.detach();
            ++leftRunning;
        }
    }
    return leftRunning;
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
