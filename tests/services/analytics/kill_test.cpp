#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "tests/services/analytics/service_fixture.h"
#include "tests/services/analytics/test_collector.h"

extern char** environ;

namespace analytics_test {
namespace {

using KillTest = ServiceFixture;

// A running analytics_sender whose printed lines are read back.
class Sender {
public:
    Sender(const std::string& folder, const std::string& url, long first) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        readFd_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        const std::string number = std::to_string(first);
        char* args[] = {const_cast<char*>(ANALYTICS_SENDER), const_cast<char*>(folder.c_str()),
                        const_cast<char*>(url.c_str()), const_cast<char*>(number.c_str()), nullptr};
        if (posix_spawn(&pid_, ANALYTICS_SENDER, &actions, nullptr, args, environ) != 0)
            throw std::runtime_error("cannot start " ANALYTICS_SENDER);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~Sender() { ::close(readFd_); }

    // Reads what has been printed, waiting up to `wait` for something new.
    bool readFor(std::chrono::milliseconds wait) {
        pollfd watched{readFd_, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(wait.count())) != 1) return false;
        char buffer[65536];
        ssize_t got = ::read(readFd_, buffer, sizeof buffer);
        if (got <= 0) return false;
        text_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        while (readFor(std::chrono::milliseconds(0))) {}
    }
    // Numbers on complete lines: the events whose send had returned.
    std::vector<long> printed() const {
        std::vector<long> out;
        std::size_t start = 0;
        for (std::size_t end; (end = text_.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(std::stol(text_.substr(start, end - start)));
        return out;
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
    std::string text_;
};

TEST_F(KillTest, EverythingQueuedBeforeAKillArrivesAfterARestart) {
    TestCollector collector;
    collector.delayAnswers(1ms);  // a wider window between a post and its answer
    ClosedPort down;              // every third run cannot deliver, so the next one starts with a backlog
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> lifetimeMs(0, 40);
    std::set<long> sent;
    constexpr int kRuns = 25;
    for (int run = 0; run < kRuns; ++run) {
        Sender sender(folder.string(), run % 3 == 1 ? down.url() : collector.url(), run * 1000000L);
        // Its first event has been sent; then it is killed at some moment of sending.
        ASSERT_TRUE(sender.readFor(20s)) << "run " << run << " printed nothing";
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetimeMs(random));
        while (std::chrono::steady_clock::now() < until) sender.readFor(1ms);
        sender.kill();
        for (long n : sender.printed()) sent.insert(n);
    }

    const std::size_t beforeRestart = collector.events().size();
    auto service = start(fast(collector.url()));
    ASSERT_TRUE(service->waitUntilDelivered(60s));
    service.reset();

    std::map<long, std::set<std::string>> idsByNumber;
    std::size_t received = 0;
    for (const auto& event : collector.events()) {
        ++received;
        idsByNumber[std::stol(event["parameters"]["n"].get<std::string>())].insert(event["id"].get<std::string>());
    }
    std::size_t missing = 0;
    for (long n : sent) missing += idsByNumber.count(n) == 0;
    EXPECT_EQ(missing, 0u) << "of " << sent.size() << " events sent";
    // A repeat is the same event again: the same id.
    for (const auto& [n, ids] : idsByNumber) EXPECT_EQ(ids.size(), 1u) << n;
    // Only an event a kill caught between its post and its answer comes twice.
    EXPECT_LE(received - idsByNumber.size(), static_cast<std::size_t>(kRuns) * 40u);
    RecordProperty("events_sent", static_cast<int>(sent.size()));
    RecordProperty("events_repeated", static_cast<int>(received - idsByNumber.size()));
    RecordProperty("events_delivered_after_the_restart", static_cast<int>(received - beforeRestart));
    // A kill in the middle of a write leaves a torn line, which is all the restart may mention.
    for (const std::string& line : log())
        EXPECT_EQ(line.rfind("analytics: skipped a torn event at the end of events-", 0), 0u) << line;
}

}  // namespace
}  // namespace analytics_test
