#include "tests/services/analytics/test_collector.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace analytics_test {
namespace {

int boundLoopbackSocket(std::uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

bool readMore(int connection, std::string& request) {
    pollfd watched{connection, POLLIN, 0};
    if (::poll(&watched, 1, 5000) != 1) return false;
    char buffer[65536];
    ssize_t got = ::read(connection, buffer, sizeof buffer);
    if (got <= 0) return false;
    request.append(buffer, static_cast<std::size_t>(got));
    return true;
}

}  // namespace

TestCollector::TestCollector(Mode mode) : mode_(mode) {
    listenFd_ = boundLoopbackSocket(port_);
    if (::listen(listenFd_, 64) != 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot start the test collector");
    thread_ = std::thread([this] { run(); });
}

TestCollector::~TestCollector() {
    char stop = 1;
    (void)!::write(wakeFds_[1], &stop, 1);
    thread_.join();
    for (int fd : heldConnections_) ::close(fd);
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

void TestCollector::script(std::vector<int> statuses) {
    std::lock_guard lock(mutex_);
    statuses_.assign(statuses.begin(), statuses.end());
}

void TestCollector::delayAnswers(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

std::vector<nlohmann::json> TestCollector::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::chrono::steady_clock::time_point> TestCollector::postTimes() const {
    std::lock_guard lock(mutex_);
    return postTimes_;
}

std::size_t TestCollector::pageRequests() const {
    std::lock_guard lock(mutex_);
    return pageRequests_;
}

std::size_t TestCollector::connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool TestCollector::waitForEvents(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
}

bool TestCollector::waitForPosts(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return postTimes_.size() >= count; });
}

void TestCollector::run() {
    while (true) {
        pollfd watched[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
        if (watched[1].revents != 0) return;
        if (watched[0].revents == 0) continue;
        int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        {
            std::lock_guard lock(mutex_);
            ++connections_;
        }
        changed_.notify_all();
        if (mode_ == Mode::Silent) {
            heldConnections_.push_back(connection);
        } else {
            answer(connection);
            ::close(connection);
        }
    }
}

void TestCollector::answer(int connection) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos)
        if (!readMore(connection, request)) return;
    if (request.rfind("GET ", 0) == 0) {  // a connectivity probe: any page will do
        {
            std::lock_guard lock(mutex_);
            ++pageRequests_;
        }
        const std::string page = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        (void)!::send(connection, page.data(), page.size(), MSG_NOSIGNAL);
        return;
    }
    const std::size_t bodyStart = request.find("\r\n\r\n") + 4;
    std::size_t length = 0;
    if (auto at = request.find("Content-Length: "); at != std::string::npos && at < bodyStart)
        length = std::stoul(request.substr(at + 16));
    while (request.size() < bodyStart + length)
        if (!readMore(connection, request)) return;
    const auto arrived = std::chrono::steady_clock::now();

    int status = 200;
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard lock(mutex_);
        postTimes_.push_back(arrived);
        if (!statuses_.empty()) {
            status = statuses_.front();
            statuses_.pop_front();
        }
        delay = delay_;
    }
    changed_.notify_all();
    nlohmann::json body = nlohmann::json::parse(request.substr(bodyStart, length), nullptr, false);
    if (body.is_discarded() || !body.contains("events") || !body["events"].is_array()) status = 400;
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    if (status >= 200 && status < 300) {
        std::lock_guard lock(mutex_);
        for (auto& event : body["events"]) events_.push_back(event);
    }
    changed_.notify_all();
    const std::string response =
        "HTTP/1.1 " + std::to_string(status) + " Scripted\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    (void)!::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
}

ClosedPort::ClosedPort() : fd_(boundLoopbackSocket(port_)) {}

ClosedPort::~ClosedPort() { ::close(fd_); }

}  // namespace analytics_test
