/*
 * Drives HttpClient against sockets on the loopback interface and checks what its callbacks
 * deliver. A test sets up a peer that answers, stays silent, refuses or ignores connections, then
 * starts a request whose callback fills a promise or raises a counter. Three helpers turn the
 * callback into a return value by waiting up to 20 s on the promise's future, so a lost callback
 * becomes a recorded failure and not a hang. The shutdown tests work by scope instead: the client
 * lives in an inner block, and leaving it runs the destructor being timed. The last test runs the
 * WorkerThreads pool directly, without a client.
 */
#include "engine/platform/http_client.h"

#include "engine/platform/host_lookup.h"

#include "engine/platform/main_thread_dispatcher.h"
#include "tests/engine/platform/loopback_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpResponse;
using platform_test::LoopbackServer;

// The numeric host keeps name lookup out of the tests that use this URL. The port comes from the
// peer object, so the peer has to exist first.
std::string loopbackUrl(std::uint16_t port, const std::string& path = "/") {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Runs one GET through the client and waits for its callback.
HttpResponse fetch(HttpClient& client, const std::string& url, std::chrono::milliseconds timeout) {
    std::promise<HttpResponse> result;
    // The promise hands the response from the callback's thread to the one waiting here.
    client.get(url, timeout, [&](HttpResponse response) { result.set_value(std::move(response)); });
    // Taking the future after the request has started loses nothing: a value set before this line
    // stays in the promise's shared state.
    auto future = result.get_future();
    if (future.wait_for(20s) != std::future_status::ready) {
        // ADD_FAILURE records the failure and goes on; the ASSERT macros return without a value
        // and would not compile in a function that returns a response.
        ADD_FAILURE() << "no callback for " << url;
        return {};
    }
    return future.get();
}

TEST(HttpClient, DeliversStatusAndBodyThroughTheDispatcher) {
    LoopbackServer server(LoopbackServer::Mode::Answer, platform_test::httpResponse(200, "OK", "hello brannock"));
    HttpClient client;
    engine::MainThreadDispatcher dispatcher;
    // Written by the posted task, which drain() runs on this thread in the loop below, so the loop
    // can test it without a lock.
    std::optional<HttpResponse> delivered;
    std::thread::id callbackThread;
    client.get(loopbackUrl(server.port(), "/probe?level=3"), 5s, [&](HttpResponse response) {
        // Stored before the post, so it is set by the time `delivered` is seen.
        callbackThread = std::this_thread::get_id();
        dispatcher.post([&, response = std::move(response)] { delivered = response; });
    });
    auto deadline = std::chrono::steady_clock::now() + 20s;
    // The task runs only when this thread drains the dispatcher, so the test has to poll; the
    // deadline ends the loop if no callback comes.
    while (!delivered && std::chrono::steady_clock::now() < deadline) {
        dispatcher.drain();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(delivered.has_value());
    // The callback runs off this thread, which is why the response goes through the dispatcher
    // before the test looks at it.
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(delivered->succeeded()) << delivered->error;
    EXPECT_EQ(delivered->statusCode, 200);
    EXPECT_EQ(delivered->body, "hello brannock");
    // The query string has to reach the server unchanged, as part of the request target.
    EXPECT_EQ(server.firstRequestLine(), "GET /probe?level=3 HTTP/1.1");
}

// A complete HTTP answer leaves `error` empty whatever its status; succeeded() is what separates
// the 204 from the 404 and the 500.
TEST(HttpClient, ErrorStatusesArriveAsStatusesNotTransferErrors) {
    struct Case {
        int status;
        const char* reason;
        std::string body;
        bool succeeded;
    };
    const Case cases[] = {
        {204, "No Content", "", true},
        {404, "Not Found", "missing", false},
        {500, "Internal Server Error", "broken", false},
    };
    HttpClient client;
    for (const Case& c : cases) {
        // Each server gives one fixed response, so every case has its own. The client is shared,
        // and so has to handle requests to different ports in turn.
        LoopbackServer server(LoopbackServer::Mode::Answer, platform_test::httpResponse(c.status, c.reason, c.body));
        HttpResponse response = fetch(client, loopbackUrl(server.port()), 5s);
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.error, "");
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.succeeded(), c.succeeded) << c.status;
    }
}

TEST(HttpClient, PostSendsItsBodyAndTypeAndDoesNotFollowARedirect) {
    const std::string body = R"({"events":[{"id":"a-1","name":"Ads_Analysis"}]})";
    struct Case {
        std::string response;
        long status;
        bool succeeded;
    };
    const Case cases[] = {
        {platform_test::httpResponse(202, "Accepted", "ok"), 202, true},
        // Following would re-send as a GET somewhere else; the caller sees the redirect instead.
        {"HTTP/1.1 307 Temporary Redirect\r\nLocation: /elsewhere\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         307, false},
    };
    HttpClient client;
    for (const Case& c : cases) {
        LoopbackServer server(LoopbackServer::Mode::Answer, c.response);
        std::promise<HttpResponse> result;
        client.post(loopbackUrl(server.port(), "/collect"), body, "application/json", 5s,
                    [&](HttpResponse response) { result.set_value(std::move(response)); });
        auto future = result.get_future();
        ASSERT_EQ(future.wait_for(20s), std::future_status::ready);
        HttpResponse response = future.get();
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.succeeded(), c.succeeded);
        // No wait is needed: the server records the request before it sends its answer, and the
        // answer is already here.
        const std::string request = server.firstRequest();
        EXPECT_EQ(server.firstRequestLine(), "POST /collect HTTP/1.1");
        // The line breaks on both sides make this match the whole header line, so a type with a
        // parameter after it would fail.
        EXPECT_NE(request.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << request;
        // An Expect header asks the server for an interim answer before the body is sent.
        // LoopbackServer sends none: it reads the whole body before it answers.
        EXPECT_EQ(request.find("Expect:"), std::string::npos) << request;
        // Stops the test before the unsigned subtraction below could wrap on a request shorter
        // than the body.
        ASSERT_GE(request.size(), body.size());
        EXPECT_EQ(request.substr(request.size() - body.size()), body);
    }
}

TEST(HttpClient, SilentServerTimesOut) {
    // The connection is accepted and then held open, so the time-out has to cover the wait for an
    // answer and not just the connecting.
    LoopbackServer server(LoopbackServer::Mode::Silent);
    HttpClient client;
    auto started = std::chrono::steady_clock::now();
    HttpResponse response = fetch(client, loopbackUrl(server.port()), 300ms);
    auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(response.succeeded());
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_EQ(response.error, "no complete answer within 300 ms");
    // The bounds are loose around the 300 ms time-out: 50 ms of slack below for timer differences,
    // and several seconds above for a busy machine. A client that gives up at once still fails.
    EXPECT_GE(elapsed, 250ms);
    EXPECT_LT(elapsed, 5s);
}

TEST(HttpClient, RefusedConnectionIsATransferError) {
    platform_test::RefusingPort refusing;
    HttpClient client;
    HttpResponse response = fetch(client, loopbackUrl(refusing.port()), 5s);
    EXPECT_FALSE(response.succeeded());
    EXPECT_EQ(response.statusCode, 0);
    // Only the presence of a message is checked, so its wording is free to change; status 0 shows
    // that no HTTP answer came.
    EXPECT_FALSE(response.error.empty());
}

TEST(HttpClient, RefusesOtherSchemesAndNonPositiveTimeOuts) {
    struct Case {
        std::string url;
        std::chrono::milliseconds timeout;
    };
    // The first five cases pair a usable time-out with a URL of another scheme or of none; the
    // last two pair an http URL with a time-out of zero and of -5 ms. Each case thus has one
    // reason to fail.
    const Case cases[] = {
        {"file:///etc/passwd", 1s}, {"ftp://127.0.0.1/", 1s},     {"gopher://127.0.0.1/", 1s},   {"", 1s},
        {"127.0.0.1/", 1s},         {"http://127.0.0.1:1/", 0ms}, {"http://127.0.0.1:1/", -5ms},
    };
    HttpClient client;
    for (const Case& c : cases) {
        // fetch waits for the callback here too, so a refused request has to report through it and
        // not just be dropped.
        HttpResponse response = fetch(client, c.url, c.timeout);
        EXPECT_FALSE(response.error.empty()) << c.url;
        EXPECT_EQ(response.statusCode, 0) << c.url;
        EXPECT_TRUE(response.body.empty()) << c.url;
    }
}

TEST(HttpClient, OversizedBodyFailsInsteadOfFillingMemory) {
    // One byte over the limit is the smallest body that has to be refused.
    std::string huge(HttpClient::kMaximumBodyBytes + 1, 'x');
    LoopbackServer server(LoopbackServer::Mode::Answer, platform_test::httpResponse(200, "OK", huge));
    HttpClient client;
    HttpResponse response = fetch(client, loopbackUrl(server.port()), 20s);
    EXPECT_FALSE(response.succeeded());
    EXPECT_NE(response.error.find("larger than"), std::string::npos) << response.error;
    // The part already read is not handed over, so a caller cannot take a cut body for a whole
    // one.
    EXPECT_TRUE(response.body.empty());
}

// A caller that needs only the status reads the first few kilobytes and stops, whatever the size.
TEST(HttpClient, StatusRequestsReadAFewKilobytesAndKeepTheStatus) {
    struct Case {
        int status;
        std::size_t bodyBytes;
        bool succeeded;
    };
    // 20 << 20 is 20 MiB, far more than is read; the 10-byte body ends before the limit. The 503
    // shows that stopping early does not turn an error status into a success.
    const Case cases[] = {
        {200, 20 << 20, true},
        {200, 10, true},
        {503, 20 << 20, false},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " with " + std::to_string(c.bodyBytes) + " bytes");
        LoopbackServer server(LoopbackServer::Mode::Answer,
                              platform_test::httpResponse(c.status, "Status", std::string(c.bodyBytes, 'x')));
        std::promise<HttpResponse> result;
        client.getStatus(loopbackUrl(server.port()), 20s,
                         [&](HttpResponse response) { result.set_value(std::move(response)); });
        auto future = result.get_future();
        ASSERT_EQ(future.wait_for(20s), std::future_status::ready);
        HttpResponse response = future.get();
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.succeeded(), c.succeeded) << response.error;
        // Stopping at the limit is the expected end of such a request, so it must not show up as a
        // transfer error.
        EXPECT_TRUE(response.error.empty()) << response.error;
        // The size is exact: 10 for the short body and kStatusBodyBytes for the long ones, so data
        // that arrives beyond the limit has to be cut off.
        EXPECT_EQ(response.body.size(), std::min(c.bodyBytes, HttpClient::kStatusBodyBytes));
    }
}

TEST(HttpClient, ShutdownAbortsPendingRequestsPromptly) {
    LoopbackServer server(LoopbackServer::Mode::Silent);
    platform_test::UnansweringPort unanswering;
    // With room left in the accept queue the ping would be answered and would call back, which
    // breaks the count of 0 expected below.
    ASSERT_TRUE(unanswering.ready()) << "could not fill the accept queue";
    std::atomic<int> callbacks{0};
    auto started = std::chrono::steady_clock::now();
    {
        // The block ends the client's life before the checks, so its destructor has to abort both
        // requests. The counter is declared outside and outlives it.
        HttpClient client;
        client.get(loopbackUrl(server.port()), 60s, [&](HttpResponse) { ++callbacks; });
        client.ping(
            "127.0.0.1", 60s, [&](engine::PingResult) { ++callbacks; }, unanswering.port());
        // Gives both requests time to get under way. Their 60 s time-outs are far off, so neither
        // can end by itself within the 5 s allowed below.
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(callbacks, 0);
}

// Waits as fetch does; when no callback comes within 20 s it records a failure and returns a
// default result.
engine::PingResult pingOnce(HttpClient& client, const std::string& host, std::chrono::milliseconds timeout,
                            std::uint16_t port) {
    std::promise<engine::PingResult> result;
    client.ping(
        host, timeout, [&](engine::PingResult ping) { result.set_value(std::move(ping)); }, port);
    auto future = result.get_future();
    if (future.wait_for(20s) != std::future_status::ready) {
        ADD_FAILURE() << "no ping callback";
        return {};
    }
    return future.get();
}

// A refusal is a reply from the host just as an accepted connection is, so both ports count as
// reachable. The silent server shows that the connection is enough and no data has to follow.
TEST(HttpClient, PingCountsAcceptedAndRefusedConnectionsAsAnswers) {
    LoopbackServer listening(LoopbackServer::Mode::Silent);
    platform_test::RefusingPort refusing;
    HttpClient client;
    for (std::uint16_t port : {listening.port(), refusing.port()}) {
        engine::PingResult ping = pingOnce(client, "127.0.0.1", 2s, port);
        EXPECT_TRUE(ping.answered()) << port << ": " << ping.error;
        // Half the 2 s time-out, so a ping that merely ran out of time cannot pass.
        EXPECT_LT(ping.roundTripMilliseconds, 1000);
        EXPECT_EQ(ping.error, "");
    }
}

TEST(HttpClient, PingWithoutAnswerIsNegativeAfterTheTimeOut) {
    platform_test::UnansweringPort unanswering;
    ASSERT_TRUE(unanswering.ready()) << "could not fill the accept queue";
    HttpClient client;
    auto started = std::chrono::steady_clock::now();
    // The full accept queue makes the kernel drop the attempt without a reply, so the client's own
    // time-out has to end the ping.
    engine::PingResult ping = pingOnce(client, "127.0.0.1", 300ms, unanswering.port());
    EXPECT_FALSE(ping.answered());
    EXPECT_LT(ping.roundTripMilliseconds, 0);
    EXPECT_EQ(ping.error, "no answer within 300 ms");
    EXPECT_GE(std::chrono::steady_clock::now() - started, 250ms);
}

// Each call has a single bad argument, first the host and then the time-out, so each message
// belongs to one cause. The refusal arrives through the callback, like other results.
TEST(HttpClient, PingRefusesMissingHostAndNonPositiveTimeOut) {
    HttpClient client;
    EXPECT_EQ(pingOnce(client, "", 1s, 80).error, "no host given");
    EXPECT_EQ(pingOnce(client, "127.0.0.1", 0ms, 80).error, "the time-out must be positive");
}

// lookupHost is given no time-out, so the 20 s wait is the one limit set here.
engine::HostLookupResult lookupOnce(HttpClient& client, const std::string& name) {
    std::promise<engine::HostLookupResult> result;
    client.lookupHost(name, [&](engine::HostLookupResult found) { result.set_value(std::move(found)); });
    auto future = result.get_future();
    if (future.wait_for(20s) != std::future_status::ready) {
        ADD_FAILURE() << "no lookup callback";
        return {};
    }
    return future.get();
}

TEST(HttpClient, LooksUpLocalNames) {
    HttpClient client;
    engine::HostLookupResult localhost = lookupOnce(client, "localhost");
    EXPECT_EQ(localhost.error, "");
    auto has = [&](const char* address) {
        return std::find(localhost.addresses.begin(), localhost.addresses.end(), address) != localhost.addresses.end();
    };
    // Which loopback address localhost maps to depends on the machine's setup, so either family is
    // accepted.
    EXPECT_TRUE(has("127.0.0.1") || has("::1"));

    // A numeric address is its own answer and has to come back as the single entry.
    EXPECT_EQ(lookupOnce(client, "127.0.0.1").addresses, std::vector<std::string>{"127.0.0.1"});

    engine::HostLookupResult empty = lookupOnce(client, "");
    EXPECT_TRUE(empty.addresses.empty());
    EXPECT_FALSE(empty.error.empty());
}

// Every lookup of the test asks `server` instead of the machine's name servers.
struct NameServersOf {
    explicit NameServersOf(const std::string& server) { engine::overrideNameServers(server); }
    // Being in a destructor, this call is made on every way out of the test, an early return from
    // an ASSERT included.
    ~NameServersOf() { engine::overrideNameServers(""); }
};

// A name server that takes queries and never answers: a lookup gives up at its time-out, a
// request that waits on one is cancelled at once, and the hosts file still answers for itself.
TEST(HttpClient, ASilentNameServerHoldsNeitherARequestNorItsClient) {
    platform_test::SilentNameServer silent;
    // Declared after `silent` and so destroyed before it: the override changes while the name
    // server's sockets are still open.
    NameServersOf servers(silent.address());

    auto began = std::chrono::steady_clock::now();
    // Calls the lookup without a client, to check its own time-out and message first.
    engine::HostLookupResult lookup = engine::lookupHostAddresses("probe.example.com", 300ms);
    EXPECT_EQ(lookup.error, "cannot resolve probe.example.com: no answer from the name servers within 300 ms");
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    // Shows that the time-out above came from an unanswered query and not from a lookup that never
    // asked.
    EXPECT_GE(silent.queries(), 1u) << "the resolver did not ask the test's name server";
    EXPECT_EQ(engine::lookupHostAddresses("localhost", 300ms).error, "");

    HttpClient client;
    HttpResponse timedOut = fetch(client, "http://probe.example.com/", 400ms);
    EXPECT_EQ(timedOut.statusCode, 0);
    // The wording shows that the name lookup used up the 400 ms, not a connection or a slow
    // answer.
    EXPECT_NE(timedOut.error.find("no answer from the name servers"), std::string::npos) << timedOut.error;

    std::atomic<int> callbacks{0};
    std::chrono::steady_clock::duration teardown{};
    {
        // Five kinds of request wait on the same silent server. The time-outs given are 10 s, so a
        // teardown below 500 ms has to come from cancelling them.
        HttpClient quitting;
        quitting.get("http://probe.example.com/", 10s, [&](HttpResponse) { ++callbacks; });
        quitting.getStatus("https://probe.example.com/", 10s, [&](HttpResponse) { ++callbacks; });
        quitting.post("http://collector.example.com/", "{}", "application/json", 10s,
                      [&](HttpResponse) { ++callbacks; });
        quitting.ping("probe.example.com", 10s, [&](engine::PingResult) { ++callbacks; });
        quitting.lookupHost("probe.example.com", [&](engine::HostLookupResult) { ++callbacks; });
        std::this_thread::sleep_for(200ms);  // every request is waiting on the name server
        // Set as the last statement of the block, so `teardown` measures the destructor and leaves
        // out the 200 ms sleep.
        began = std::chrono::steady_clock::now();
    }
    teardown = std::chrono::steady_clock::now() - began;
    EXPECT_LT(teardown, 500ms) << "the client waited on the name server";
    EXPECT_EQ(callbacks, 0);
}

// A task that does not look at its stop flag holds the shutdown for the bound only, then ends
// by itself.
TEST(WorkerThreads, AShutdownWaitsForAStubbornTaskOnlyUntilItsBound) {
    // Shared and captured by value, because the task outlives stopAndJoin and must still have a
    // valid flag to write to.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    engine::WorkerThreads workers;
    ASSERT_TRUE(workers.start([ended](const std::atomic<bool>&) {
        std::this_thread::sleep_for(600ms);
        *ended = true;
    }));
    // The second task watches the flag and ends about a millisecond after it is set, so it should
    // not use up the bound.
    ASSERT_TRUE(workers.start([](const std::atomic<bool>& stopping) {
        while (!stopping) std::this_thread::sleep_for(1ms);
    }));
    const auto began = std::chrono::steady_clock::now();
    // The result is the number of tasks still running at the bound: of the two, the one that
    // sleeps for 600 ms.
    EXPECT_EQ(workers.stopAndJoin(100ms), 1u);
    // 500 ms lies between the 100 ms bound and the 600 ms task, so a shutdown that waited for the
    // sleeper would normally fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 500ms);
    EXPECT_FALSE(workers.start([](const std::atomic<bool>&) {})) << "a stopped pool takes no task";
    EXPECT_FALSE(*ended);
    // The pool no longer waits for this task, so the flag is the test's only sign that it has
    // ended.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!*ended && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(*ended) << "the task left running did not finish on its own";
}

}  // namespace
