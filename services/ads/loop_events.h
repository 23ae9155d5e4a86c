// The network's events without a thread: they wait here until the host's loop (the page's
// timer in the browser) calls runDue(), which runs the ones that are due on the caller's
// thread, in due order (ties in posting order). A job posted while runDue() runs waits for the
// next call, so one call always ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "services/ads/event_queue.h"

namespace adsdk {

class LoopEvents final : public EventQueue {
public:
    void post(double delaySeconds, Job job) override;
    void stop() override;
    // Returns the number of jobs run.
    std::size_t runDue();
    std::size_t pendingCount() const;

private:
    using Clock = std::chrono::steady_clock;

    mutable std::mutex mutex_;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Job> queue_;
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
};

}  // namespace adsdk
