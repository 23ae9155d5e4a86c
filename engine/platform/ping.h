// A reachability ping without raw sockets: a TCP connection to the host (port 80 unless
// told otherwise), timing how long the host takes to answer. A refused connection is an
// answer too (the host replied with a reset), so it counts as reachable.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

inline constexpr std::uint16_t kPingPort = 80;

struct PingResult {
    // Round trip in whole milliseconds; negative when no answer came.
    int roundTripMilliseconds = -1;
    // Why no answer came; empty when answered.
    std::string error;

    bool answered() const { return roundTripMilliseconds >= 0; }
};

// Blocks for at most about `timeout`, the host name's lookup included. Gives up early when
// `stopping` (optional) turns true.
PingResult measurePing(const std::string& host, std::chrono::milliseconds timeout, std::uint16_t port = kPingPort,
                       const std::atomic<bool>* stopping = nullptr);

}  // namespace engine
