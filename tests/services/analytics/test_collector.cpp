/*
 * Answers HTTP requests on the listener's side while a test scripts the replies and waits for
 * results. The listener's handler counts each connection and, unless the collector is silent,
 * passes it to answer(), which records a POST, settles its status and stores the events it
 * accepts. Both sides share their state under mutex_, and changed_ wakes the wait methods to
 * recheck their counts. Script, refused name and delay are read per POST, so set them before the
 * client posts.
 */
#include "tests/services/analytics/test_collector.h"

#include <sys/socket.h>

#include <thread>

namespace analytics_test {

TestCollector::TestCollector(Mode mode)
    : mode_(mode), listener_(
                       [this](int connection) {
                           {
                               std::lock_guard lock(mutex_);
                               ++connections_;
                           }
                           changed_.notify_all();
                           // The connection is already counted here, so connections() works for a
                           // silent collector too.
                           if (mode_ == Mode::Silent) return false;
                           answer(connection);
                           return true;
                       },
                       64) {}

TestCollector::~TestCollector() = default;

void TestCollector::script(std::vector<int> statuses) {
    std::lock_guard lock(mutex_);
    // Replaces whatever is left of an earlier script instead of adding to it.
    statuses_.assign(statuses.begin(), statuses.end());
}

void TestCollector::refuseEventsNamed(std::string name) {
    std::lock_guard lock(mutex_);
    refusedName_ = std::move(name);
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

void TestCollector::answer(int connection) {
    const std::string request = platform_test::readHttpRequest(connection, 5000);
    if (request.empty()) return;
    if (request.rfind("GET ", 0) == 0) {  // a connectivity probe: any page will do
        {
            std::lock_guard lock(mutex_);
            ++pageRequests_;
        }
        const std::string page = platform_test::httpResponse(200, "OK", "ok");
        (void)!::send(connection, page.data(), page.size(), MSG_NOSIGNAL);
        return;
    }
    const auto arrived = std::chrono::steady_clock::now();
    int status = 200;
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard lock(mutex_);
        postTimes_.push_back(arrived);
        // Each POST uses up one status, even if its body then turns the answer into a 400.
        if (!statuses_.empty()) {
            status = statuses_.front();
            statuses_.pop_front();
        }
        delay = delay_;
    }
    // Wakes waitForPosts() before the delay, so a test can act while the answer is still pending.
    changed_.notify_all();
    nlohmann::json body = nlohmann::json::parse(request.substr(request.find("\r\n\r\n") + 4), nullptr, false);
    // From here on, a status other than 400 implies that body["events"] is an array, which both
    // loops below rely on.
    if (body.is_discarded() || !body.contains("events") || !body["events"].is_array()) status = 400;
    std::string refused;
    {
        std::lock_guard lock(mutex_);
        refused = refusedName_;
    }
    if (!refused.empty() && status != 400)
        for (const auto& event : body["events"])
            if (event.value("name", "") == refused) status = 400;
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    // Events are stored before the response is sent, so a client holding its 2xx finds them
    // already there. With script({500}), a batch posted twice gives two post times but is stored
    // once.
    if (status >= 200 && status < 300) {
        std::lock_guard lock(mutex_);
        for (auto& event : body["events"]) events_.push_back(event);
    }
    changed_.notify_all();
    const std::string response = platform_test::httpResponse(status, "Scripted", "");
    (void)!::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
}

}  // namespace analytics_test
