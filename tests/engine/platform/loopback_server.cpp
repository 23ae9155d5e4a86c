/*
 * Builds the peers for the network tests from POSIX and Linux socket calls. Each takes a free
 * loopback port, and what follows decides what a client meets: no listen() refuses it, a full
 * accept queue ignores it, a listener accepts it. LoopbackListener polls its socket and a wake
 * pipe on one thread and serves connections one at a time through a callback. LoopbackServer
 * supplies that callback and records the first request, under a mutex, before it answers.
 */
#include "tests/engine/platform/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace platform_test {

namespace {

// Port 0 lets bind() pick a free port. Port and address are stored in network byte order, as the
// socket calls expect.
sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Connects to the port, waiting at most `milliseconds`; the socket or -1.
int connectWithin(std::uint16_t port, int milliseconds) {
    // Non-blocking, so connect() returns at once with EINPROGRESS and poll() can limit the wait.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    pollfd watched{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    // poll() reports a socket as ready both when the connection is made and when it has failed;
    // SO_ERROR tells the two apart. errno is tested first, before another call can change it.
    if (errno == EINPROGRESS && ::poll(&watched, 1, milliseconds) == 1 &&
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

// A body of "hi" gives Content-Length 2. Connection: close fits the listener, which closes each
// connection after one answer.
std::string httpResponse(int status, const std::string& reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

int boundLoopbackSocket(std::uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    // bind() was given port 0, so the chosen port has to be read back. The length must hold the
    // buffer's size before the call.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

std::string readHttpRequest(int connection, int waitMilliseconds) {
    std::string request;
    auto readMore = [&] {
        pollfd watched{connection, POLLIN, 0};
        // The limit applies to each wait, not to the whole request, so a peer that sends slowly in
        // pieces can take longer in total.
        if (::poll(&watched, 1, waitMilliseconds) != 1) return false;
        char buffer[65536];
        ssize_t got = ::read(connection, buffer, sizeof buffer);
        // 0 means the peer closed and a negative value is an error; both give up on the request.
        if (got <= 0) return false;
        request.append(buffer, static_cast<std::size_t>(got));
        return true;
    };
    // Searches the whole text each time, since the blank line may be split between two reads.
    while (request.find("\r\n\r\n") == std::string::npos)
        if (!readMore()) return {};
    const std::size_t headerEnd = request.find("\r\n\r\n") + 4;
    std::size_t bodyLength = 0;
    // The position check keeps the same words inside a body from counting as a header. The name is
    // 16 characters long with its colon and space, and stoul stops at the line break, so
    // "Content-Length: 47" gives 47.
    if (auto at = request.find("Content-Length: "); at != std::string::npos && at < headerEnd) {
        bodyLength = std::stoul(request.substr(at + 16));
    }
    // Part of the body may have come with the headers: with 100 header bytes and a body of 47,
    // reading goes on until 147 are there.
    while (request.size() < headerEnd + bodyLength)
        if (!readMore()) return {};
    return request;
}

LoopbackListener::LoopbackListener(Serve serve, int backlog) : serve_(std::move(serve)) {
    listenFd_ = boundLoopbackSocket(port_);
    if (::listen(listenFd_, backlog) != 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot start the loopback listener");
    }
    // Started last, because run() uses the listening socket and the pipe at once.
    thread_ = std::thread([this] { run(); });
}

LoopbackListener::~LoopbackListener() {
    char stop = 1;
    (void)!::write(wakeFds_[1], &stop, 1);
    // The byte written above wakes the endless poll in run(). Joining comes before the closing,
    // since the thread uses these descriptors and fills heldConnections_ without a lock.
    thread_.join();
    for (int fd : heldConnections_) ::close(fd);
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

void LoopbackListener::run() {
    while (true) {
        pollfd watched[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
        // Tested before the listening socket, so clients still queued cannot put off the stop.
        if (watched[1].revents != 0) return;
        if (watched[0].revents == 0) continue;
        int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        if (serve_(connection)) {
            ::close(connection);
        } else {
            heldConnections_.push_back(connection);
        }
    }
}

LoopbackServer::LoopbackServer(Mode mode, std::string response)
    : mode_(mode), response_(std::move(response)), listener_([this](int connection) {
          // The callback can run as soon as listener_ is built; the members it uses are declared
          // before it and so are ready.
          if (mode_ == Mode::Silent) return false;
          answer(connection);
          return true;
      }) {}

LoopbackServer::~LoopbackServer() = default;

std::string LoopbackServer::firstRequest() const {
    // Returns a copy made under the lock, since the listener's thread may be writing.
    std::lock_guard lock(mutex_);
    return firstRequest_;
}

std::string LoopbackServer::firstRequestLine() const {
    std::lock_guard lock(mutex_);
    return firstRequestLine_;
}

void LoopbackServer::answer(int connection) {
    const std::string request = readHttpRequest(connection, 2000);
    if (request.empty()) return;
    {
        std::lock_guard lock(mutex_);
        // Later requests are answered too but leave the record as it is.
        if (firstRequestLine_.empty()) {
            firstRequestLine_ = request.substr(0, request.find("\r\n"));
            firstRequest_ = request;
        }
    }
    std::size_t sent = 0;
    while (sent < response_.size()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has stopped reading into an error here instead of a SIGPIPE that would end the process.
        ssize_t wrote = ::send(connection, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) return;
        sent += static_cast<std::size_t>(wrote);
    }
}

RefusingPort::RefusingPort() { fd_ = boundLoopbackSocket(port_); }

RefusingPort::~RefusingPort() { ::close(fd_); }

UnansweringPort::UnansweringPort() {
    listenFd_ = boundLoopbackSocket(port_);
    ::listen(listenFd_, 0);
    // Connect until the kernel stops answering: the accept queue is then full and further
    // connection attempts are dropped without a reply.
    for (int attempt = 0; attempt < 16; ++attempt) {
        int client = connectWithin(port_, 200);
        if (client < 0) {
            ready_ = true;
            return;
        }
        // Kept open and never accepted, so it goes on filling the queue. If all 16 attempts
        // connect, ready_ stays false.
        clients_.push_back(client);
    }
}

UnansweringPort::~UnansweringPort() {
    for (int fd : clients_) ::close(fd);
    ::close(listenFd_);
}

SilentNameServer::SilentNameServer() {
    // The TCP port is taken first, then the UDP one of the same number (free nearly always).
    for (int attempt = 0; attempt < 16 && udpFd_ < 0; ++attempt) {
        // Gives up the TCP port of the last round, whose UDP twin could not be bound.
        if (tcpFd_ >= 0) ::close(tcpFd_);
        tcpFd_ = boundLoopbackSocket(port_);
        udpFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(port_);
        if (::bind(udpFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(udpFd_);
            // Keeps the loop going and, after the last attempt, leads to the exception below.
            udpFd_ = -1;
        }
    }
    if (udpFd_ < 0) throw std::runtime_error("cannot bind a UDP and a TCP socket to one loopback port");
    ::listen(tcpFd_, 16);  // the kernel accepts; nobody reads or answers
}

SilentNameServer::~SilentNameServer() {
    ::close(udpFd_);
    ::close(tcpFd_);
}

// Counts the datagrams waiting now without blocking. Reading removes them, so the total is kept in
// queries_ between calls.
std::size_t SilentNameServer::queries() {
    char buffer[4096];
    while (::recv(udpFd_, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) ++queries_;
    return queries_;
}

}  // namespace platform_test
