// Work that other threads (the HTTP workers, the ad SDK's threads) hand to the main thread.
// Any thread may post; the main thread drains once per frame.
#pragma once

#include "engine/platform/error_sink.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
public:
    using Job = std::function<void()>;

    // Queues a job for the next drain. Empty jobs are ignored. Safe from any thread.
    void post(Job job);

    // Runs, in posting order, every job queued before the call; jobs posted while it runs
    // wait for the next drain. A job that throws is reported through the error sink and the
    // remaining jobs still run. Returns the number of jobs run. Main thread only.
    std::size_t drain();

    std::size_t pendingCount() const;

    // Receives one line per failed job; standard error when unset.
    void setErrorSink(ErrorSink sink);

private:
    mutable std::mutex mutex_;
    std::vector<Job> queue_;
    ErrorSink errorSink_;
};

}  // namespace engine
