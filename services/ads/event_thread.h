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

namespace adsdk {

class EventThread {
public:
    using Job = std::function<void()>;

    EventThread();
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    void post(double delaySeconds, Job job);
    // Stops taking jobs, drops the pending ones and joins. Not from a job.
    void stop();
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
