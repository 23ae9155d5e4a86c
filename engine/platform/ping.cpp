/*
 * Measures how long a host takes to answer a TCP connection attempt. measurePing resolves the
 * name, starts a non-blocking connect to the first address found and then polls the socket in
 * slices until it is decided, the deadline passes or the stopping flag is set. Both an accepted
 * and a refused connection count as an answer; anything else becomes an error text.
 */
#include "engine/platform/ping.h"

#include "engine/platform/host_lookup.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Poll in short slices so a shutdown does not wait for a long time-out.
constexpr std::chrono::milliseconds kPollSlice{50};

// The -1 is what makes answered() return false.
PingResult failure(std::string error) { return {-1, std::move(error)}; }

// Closes the socket on each of the many return paths; a negative descriptor from a failed socket()
// is left alone.
struct SocketCloser {
    int fd;
    ~SocketCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Fractions are cut off, so an answer after 0.7 ms gives 0, which still counts as answered.
PingResult answeredAfter(std::chrono::steady_clock::time_point started) {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return {static_cast<int>(elapsed.count()), {}};
}

}  // namespace

PingResult measurePing(const std::string& host, std::chrono::milliseconds timeout, std::uint16_t port,
                       const std::atomic<bool>* stopping) {
    if (host.empty()) return failure("no host given");
    if (timeout.count() <= 0) return failure("the time-out must be positive");

    // Two clocks are kept: the time-out counts from here, lookup included, while the reported
    // round trip counts only from the connect.
    const auto began = std::chrono::steady_clock::now();
    HostLookupResult found = lookupHostAddresses(host, timeout, stopping);
    if (!found.error.empty()) return failure(found.error);
    // The address is numeric now: this getaddrinfo only fills in the socket address.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    std::string service = std::to_string(port);
    if (int code = getaddrinfo(found.addresses.front().c_str(), service.c_str(), &hints, &addresses); code != 0) {
        return failure("cannot resolve " + host + ": " + gai_strerror(code));
    }
    // Non-blocking, so connect returns at once and the wait can watch the flag and the deadline.
    SocketCloser socketFd{
        ::socket(addresses->ai_family, addresses->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, addresses->ai_protocol)};
    if (socketFd.fd < 0) {
        freeaddrinfo(addresses);
        return failure(std::string("cannot open a socket: ") + std::strerror(errno));
    }
    auto started = std::chrono::steady_clock::now();
    int connected = ::connect(socketFd.fd, addresses->ai_addr, addresses->ai_addrlen);
    // Saved at once, because freeaddrinfo may change errno.
    int connectError = errno;
    freeaddrinfo(addresses);
    if (connected == 0 || connectError == ECONNREFUSED) return answeredAfter(started);
    if (connectError != EINPROGRESS) return failure(std::string("cannot connect: ") + std::strerror(connectError));

    auto deadline = began + timeout;
    while (true) {
        if (stopping != nullptr && *stopping) return failure("cancelled");
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return failure("no answer within " + std::to_string(timeout.count()) + " ms");
        // The cast rounds down, so one millisecond is added: with 0.4 ms left the poll waits 1 ms
        // instead of spinning with 0, and with 20.6 ms left it waits 21.
        auto wait = std::min(kPollSlice, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                                             std::chrono::milliseconds(1));
        pollfd watched{socketFd.fd, POLLOUT, 0};
        int ready = ::poll(&watched, 1, static_cast<int>(wait.count()));
        if (ready < 0 && errno != EINTR) return failure(std::string("poll failed: ") + std::strerror(errno));
        // A slice that ran out or a signal only leads back to the checks at the top of the loop.
        if (ready <= 0) continue;
        // Poll reports a finished attempt whether it worked or not; SO_ERROR holds the outcome, 0
        // meaning connected.
        int socketError = 0;
        socklen_t length = sizeof socketError;
        ::getsockopt(socketFd.fd, SOL_SOCKET, SO_ERROR, &socketError, &length);
        if (socketError == 0 || socketError == ECONNREFUSED) return answeredAfter(started);
        return failure(std::string("cannot connect: ") + std::strerror(socketError));
    }
}

}  // namespace engine
