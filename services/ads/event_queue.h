// Where the network's events wait until they are due. Two kinds: its own thread
// (EventThread), or the host's loop (LoopEvents) where no thread can be started, as in the
// browser page. Either way a job never runs inside the post() that queued it.
#pragma once

#include <functional>

namespace adsdk {

class EventQueue {
public:
    using Job = std::function<void()>;

    virtual ~EventQueue() = default;
    // Runs `job` once `delaySeconds` have passed, after the jobs due earlier (ties in posting
    // order). Ignored once stopped.
    virtual void post(double delaySeconds, Job job) = 0;
    // Stops taking jobs and drops the pending ones. Not from a job.
    virtual void stop() = 0;
};

}  // namespace adsdk
