// Network requests off the main thread: HTTP GET and POST, ping and host lookup. Each request runs on
// its own worker thread and ends by calling its callback once, on that worker thread; the
// caller usually posts the result to the MainThreadDispatcher. Host names are looked up by our
// own resolver (host_lookup.h), which stops with the request, so no request waits on a silent
// name server. Destroying the client aborts what is still running (those callbacks are not
// called) and waits at most WorkerThreads::kStopWait for the workers; do not destroy it from
// one of its own callbacks.
#pragma once

#include "engine/platform/host_lookup.h"
#include "engine/platform/ping.h"
#include "engine/platform/worker_threads.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct HttpResponse {
    // The final status line's code (redirects are followed); 0 when no answer came.
    long statusCode = 0;
    std::string body;
    // Why the transfer failed (network error, time-out, refused address); empty otherwise.
    std::string error;

    // The transfer completed and the server answered with a 2xx status.
    bool succeeded() const { return error.empty() && statusCode >= 200 && statusCode < 300; }
};

class HttpClient {
public:
    using ResponseCallback = std::function<void(HttpResponse)>;
    using PingCallback = std::function<void(PingResult)>;
    using HostLookupCallback = std::function<void(HostLookupResult)>;

    // Larger bodies fail the request rather than filling memory.
    static constexpr std::size_t kMaximumBodyBytes = 8 * 1024 * 1024;
    // What getStatus reads of a body at most.
    static constexpr std::size_t kStatusBodyBytes = 4 * 1024;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // GET of an http:// or https:// address; the whole request, redirects included, must end
    // within `timeout`. Other schemes and non-positive time-outs fail with an error.
    void get(const std::string& url, std::chrono::milliseconds timeout, ResponseCallback done);

    // GET for callers that need only the status (a connectivity probe): reads at most
    // kStatusBodyBytes of the body and stops there, so a large page is judged by its status
    // like a small one; the body holds what was read.
    void getStatus(const std::string& url, std::chrono::milliseconds timeout, ResponseCallback done);

    // POST of `body` with the given content type, under the same rules as get, except that a
    // redirect is not followed (its 3xx status is the answer).
    void post(const std::string& url, std::string body, std::string contentType, std::chrono::milliseconds timeout,
              ResponseCallback done);

    // See measurePing.
    void ping(const std::string& host, std::chrono::milliseconds timeout, PingCallback done,
              std::uint16_t port = kPingPort);

    void lookupHost(const std::string& name, HostLookupCallback done);

    // Aborts the requests still running and joins their threads (leaving any that outlast
    // WorkerThreads::kStopWait to end by themselves); later requests are dropped.
    void shutdown();

private:
    WorkerThreads workers_;
};

// The blocking GET behind HttpClient::get, for callers that have their own thread.
HttpResponse httpGet(const std::string& url, std::chrono::milliseconds timeout,
                     const std::atomic<bool>* stopping = nullptr);

// The blocking GET behind HttpClient::getStatus.
HttpResponse httpGetStatus(const std::string& url, std::chrono::milliseconds timeout,
                           const std::atomic<bool>* stopping = nullptr);

// The blocking POST behind HttpClient::post.
HttpResponse httpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      std::chrono::milliseconds timeout, const std::atomic<bool>* stopping = nullptr);

}  // namespace engine
