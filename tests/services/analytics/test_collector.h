// A collector of analytics batches on 127.0.0.1 for tests: it reads each POST, answers with the
// next scripted status (200 once the script is used up) and keeps the events of every batch it
// answered with a 2xx. A GET gets a small page, so the same address serves a connectivity probe.
// A silent collector accepts connections and never says a word.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/loopback_server.h"

namespace analytics_test {

class TestCollector {
public:
    enum class Mode { Answer, Silent };

    explicit TestCollector(Mode mode = Mode::Answer);
    ~TestCollector();
    TestCollector(const TestCollector&) = delete;
    TestCollector& operator=(const TestCollector&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(listener_.port()) + "/collect"; }
    // Statuses for the next posts, in order.
    void script(std::vector<int> statuses);
    // Holds each answer back this long (widens the window between a post and its answer).
    void delayAnswers(std::chrono::milliseconds delay);
    // Answers 400 to any batch holding an event of this name, as a collector whose schema
    // refuses it does.
    void refuseEventsNamed(std::string name);

    // Events of the acknowledged batches, in arrival order.
    std::vector<nlohmann::json> events() const;
    // When each post arrived, acknowledged or not.
    std::vector<std::chrono::steady_clock::time_point> postTimes() const;
    std::size_t connections() const;
    std::size_t pageRequests() const;
    bool waitForEvents(std::size_t count, std::chrono::milliseconds timeout) const;
    bool waitForPosts(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void answer(int connection);

    Mode mode_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<int> statuses_;
    std::chrono::milliseconds delay_{0};
    std::string refusedName_;
    std::vector<nlohmann::json> events_;
    std::vector<std::chrono::steady_clock::time_point> postTimes_;
    std::size_t connections_ = 0;
    std::size_t pageRequests_ = 0;
    platform_test::LoopbackListener listener_;  // last: its thread stops before the rest goes
};

// A loopback port that refuses connections: bound, so nobody else takes it, but not listening.
class ClosedPort {
public:
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_.port()) + "/collect"; }

private:
    platform_test::RefusingPort port_;
};

}  // namespace analytics_test
