// Tiny TCP servers on 127.0.0.1 for network tests: a listener that hands each connection to a
// function, and a server on it that either answers every connection with a fixed HTTP response
// or holds connections open without a word.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

std::string httpResponse(int status, const std::string& reason, const std::string& body);

// A socket bound to 127.0.0.1 on a free port (written to `port`), not yet listening.
int boundLoopbackSocket(std::uint16_t& port);
// One HTTP request read from `connection`: request line, headers and the body its
// Content-Length announces. Empty when the peer closes first or is silent for `waitMilliseconds`.
std::string readHttpRequest(int connection, int waitMilliseconds);

// Accepts connections on 127.0.0.1 on a thread of its own and hands each to `serve`, which
// answers it; the connection is closed afterwards, or, when `serve` returns false, held open
// without a word until the listener ends.
class LoopbackListener {
public:
    using Serve = std::function<bool(int connection)>;

    explicit LoopbackListener(Serve serve, int backlog = 16);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::uint16_t port() const { return port_; }

private:
    void run();

    Serve serve_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::vector<int> heldConnections_;
    std::thread thread_;
};

class LoopbackServer {
public:
    enum class Mode { Answer, Silent };

    explicit LoopbackServer(Mode mode, std::string response = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return listener_.port(); }
    // The request line of the first request read ("GET /x HTTP/1.1"); empty before one came.
    std::string firstRequestLine() const;
    // The whole first request: request line, headers and body.
    std::string firstRequest() const;

private:
    void answer(int connection);

    Mode mode_;
    std::string response_;
    mutable std::mutex mutex_;
    std::string firstRequestLine_;
    std::string firstRequest_;
    LoopbackListener listener_;  // last: its thread stops before the rest goes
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

// A name server on 127.0.0.1 that takes every query and never answers, as one on a poor phone
// network does: a UDP socket and a TCP listener on the same port. Give `address()` to the
// resolver (engine::overrideNameServers or BRANNOCK_NAME_SERVERS).
class SilentNameServer {
public:
    SilentNameServer();
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // UDP queries that have arrived so far.
    std::size_t queries();

private:
    int udpFd_ = -1;
    int tcpFd_ = -1;
    std::uint16_t port_ = 0;
    std::size_t queries_ = 0;
};

}  // namespace platform_test
