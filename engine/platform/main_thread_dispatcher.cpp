#include "engine/platform/main_thread_dispatcher.h"

#include <exception>
#include <string>

namespace engine {

void MainThreadDispatcher::post(Job job) {
    if (!job) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
}

std::size_t MainThreadDispatcher::drain() {
    std::vector<Job> batch;
    ErrorSink sink;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return 0;  // most frames: nothing to run, nothing to copy
        batch.swap(queue_);
        sink = errorSink_;
    }
    // Jobs run without the lock so they may post again (those run next frame).
    for (Job& job : batch) {
        try {
            job();
        } catch (const std::exception& error) {
            reportError(sink, std::string("Main-thread job failed: ") + error.what());
        } catch (...) {
            reportError(sink, "Main-thread job failed: unknown exception");
        }
    }
    return batch.size();
}

std::size_t MainThreadDispatcher::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadDispatcher::setErrorSink(ErrorSink sink) {
    std::lock_guard lock(mutex_);
    errorSink_ = std::move(sink);
}

}  // namespace engine
