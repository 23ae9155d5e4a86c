// A tiny TCP server on 127.0.0.1 for network tests: it either answers every connection with
// a fixed HTTP response or holds connections open without a word.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

std::string httpResponse(int status, const std::string& reason, const std::string& body);

class LoopbackServer {
public:
    enum class Mode { Answer, Silent };

    explicit LoopbackServer(Mode mode, std::string response = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return port_; }
    // The request line of the first request read ("GET /x HTTP/1.1"); empty before one came.
    std::string firstRequestLine() const;
    // The whole first request: request line, headers and body.
    std::string firstRequest() const;

private:
    void run();
    void answer(int connection);

    Mode mode_;
    std::string response_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::vector<int> heldConnections_;
    mutable std::mutex mutex_;
    std::string firstRequestLine_;
    std::string firstRequest_;
    std::thread thread_;
};

// A port on 127.0.0.1 that refuses connections: bound (so no one else takes it) but not
// listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A listener whose accept queue is full, so new connection attempts get no answer at all.
class UnansweringPort {
public:
    UnansweringPort();
    ~UnansweringPort();
    std::uint16_t port() const { return port_; }
    bool ready() const { return ready_; }

private:
    int listenFd_ = -1;
    std::vector<int> clients_;
    std::uint16_t port_ = 0;
    bool ready_ = false;
};

}  // namespace platform_test
