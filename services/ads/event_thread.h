// The network's own thread: jobs run on it after a delay, in due order (ties in posting
// order). Destroying it drops what has not run yet and joins the thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "services/ads/event_queue.h"

namespace adsdk {

class EventThread final : public EventQueue {
public:
    EventThread();
    ~EventThread() override;
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    void post(double delaySeconds, Job job) override;
    // Also joins the thread.
    void stop() override;
    bool onThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Job> queue_;
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace adsdk
