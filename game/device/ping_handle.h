// A ping in flight, polled by its owner every frame: done once an answer came or the platform
// gave up, with the round trip in milliseconds (negative when no answer came). The platform's
// ping runs on a worker thread and completes the handle there.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace game {

class PingHandle {
public:
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    int roundTripMilliseconds() const { return roundTrip_.load(std::memory_order_relaxed); }
    // Any thread, once.
    void complete(int roundTripMilliseconds) {
        roundTrip_.store(roundTripMilliseconds, std::memory_order_relaxed);
        done_.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> done_{false};
    std::atomic<int> roundTrip_{-1};
};

// Starts a ping of `address` with the platform's unprivileged ping.
std::shared_ptr<PingHandle> startPing(const std::string& address);

// Replaces how pings start (tests script their answers); an empty function restores the
// platform's ping.
using PingStarter = std::function<std::shared_ptr<PingHandle>(const std::string& address)>;
void setPingStarter(PingStarter starter);

}  // namespace game
