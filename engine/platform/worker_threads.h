// Background threads for blocking requests, one per task, all joined at shutdown. Tasks see
// a stop flag that turns true at shutdown so they can give up early.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class WorkerThreads {
public:
    using Task = std::function<void(const std::atomic<bool>& stopping)>;

    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads();

    // Runs the task on a new thread; false (task dropped) once stopping. Threads that have
    // finished are joined here, so they do not pile up.
    bool start(Task task);

    // Raises the stop flag and joins every thread. Must not be called from a task.
    void stopAndJoin();

    std::size_t runningCount() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    void joinFinishedLocked();

    mutable std::mutex mutex_;
    std::list<Worker> workers_;
    std::atomic<bool> stopping_{false};
};

}  // namespace engine
