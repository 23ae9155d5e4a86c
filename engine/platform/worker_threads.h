// Background threads for blocking requests, one per task. Tasks see a stop flag that turns true
// at shutdown so they can give up early; shutdown waits a bounded time for them, and a task
// still running after it finishes on its own (so a task must own everything it touches).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class WorkerThreads {
public:
    using Task = std::function<void(const std::atomic<bool>& stopping)>;

    // How long stopAndJoin waits for the tasks by default: the exit deadline the analytics
    // delivery keeps too.
    static constexpr std::chrono::milliseconds kStopWait{1500};

    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads();

    // Runs the task on a new thread; false (task dropped) once stopping. Threads that have
    // finished are joined here, so they do not pile up.
    bool start(Task task);

    // Raises the stop flag and joins every thread that ends within `wait`; those still running
    // then are detached and end by themselves. Must not be called from a task. Returns how
    // many were left running.
    std::size_t stopAndJoin(std::chrono::milliseconds wait = kStopWait);

    std::size_t runningCount() const;

private:
    // What a thread shares with its owner; a detached thread keeps it alive.
    struct Shared {
        std::atomic<bool> stopping{false};
        std::mutex mutex;
        std::condition_variable finishedOne;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    void joinFinishedLocked();

    mutable std::mutex mutex_;
    std::list<Worker> workers_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace engine
