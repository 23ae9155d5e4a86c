/*
 * Runs blocking HTTP requests through libcurl and puts each one on a worker thread for HttpClient.
 * The blocking functions all go through transfer, which checks the address and the time-out and
 * then calls transferOnce for each hop until an answer is final. transferOnce looks the host up,
 * uses a fresh curl handle and turns curl's result code and the Transfer flags into either a body
 * or an error text. The stopping flag reaches both the host lookup and curl's progress callback,
 * and the client's workers read it again before they call back.
 */
#include "engine/platform/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// Context of both curl callbacks, so it must outlive curl_easy_perform. appendBody can only tell
// curl to stop; the two result flags tell transferOnce afterwards whether that was a wanted cut or
// an oversized body.
struct Transfer {
    std::string body;
    std::size_t bodyLimit = HttpClient::kMaximumBodyBytes;
    bool cutAtLimit = false;  // else a larger body fails the request
    bool bodyTooLarge = false;
    bool bodyCut = false;
    const std::atomic<bool>* stopping = nullptr;
};

size_t appendBody(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    size_t bytes = size * count;
    // A body of exactly bodyLimit bytes still fits. With a limit of 4096, 4000 bytes held and 200
    // arriving, the cutting case keeps 96 more, while the failing case keeps nothing of the new
    // block.
    if (transfer->body.size() + bytes > transfer->bodyLimit) {
        if (transfer->cutAtLimit) {
            transfer->body.append(data, transfer->bodyLimit - transfer->body.size());
            transfer->bodyCut = true;
        } else {
            transfer->bodyTooLarge = true;
        }
        return 0;  // makes curl abort with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Non-zero aborts the transfer; lets shutdown interrupt a long request.
int checkStopping(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(context);
    // Without a flag the transfer cannot be cancelled and ends only by itself or by its time-out.
    return (transfer->stopping != nullptr && *transfer->stopping) ? 1 : 0;
}

// Called by the client's constructor and by transfer, so the blocking functions also work when no
// HttpClient exists. The once_flag lets several threads arrive here together with a single
// initialisation.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasWebScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        std::string lowered;
        for (char c : url.substr(0, std::char_traits<char>::length(prefix))) {
            lowered.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
        return lowered == prefix;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;
// Counts followed redirects, not requests: with 5, up to six requests are sent, and a redirect in
// the sixth answer is an error.
constexpr int kMostRedirects = 5;

// One transfer: a GET when `post` is empty, else a POST of its body. Redirects are followed for
// a GET only: a redirected POST would turn into a GET of the new address.
struct PostBody {
    // Both pointers are borrowed from the caller of httpPost and must stay valid until transfer
    // returns.
    const std::string* body;
    const std::string* contentType;
};

// Where a request goes: the host as curl reads it from the address and the port it connects to.
struct Destination {
    std::string host;
    long port = 0;
};

// Uses curl's own URL parser so that host and port are the ones curl will look for in its resolve
// list; a different reading of the address would leave the prepared entry unused. `out` is changed
// only on success.
bool destinationOf(const std::string& url, Destination& out) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return false;
    bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* host = nullptr;
    char* port = nullptr;
    // CURLU_DEFAULT_PORT fills in the scheme's port when the address names none: 80 for http, 443
    // for https. If the host cannot be read, the port is not asked for and stays null.
    ok = ok && curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
         curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK;
    if (ok) {
        out.host = host;
        out.port = std::strtol(port, nullptr, 10);
    }
    // Both pointers start as null and curl_free accepts null, so this clean-up serves the failed
    // paths too.
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return ok;
}

// The names curl resolves without a resolver thread: numeric addresses and localhost.
bool curlKnowsTheAddress(const std::string& host) {
    // The URL parser returns an IPv6 host with its brackets, which inet_pton would not accept, so
    // the bracket alone decides.
    if (host.empty() || host.front() == '[') return true;  // an IPv6 address
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return true;
    std::string lowered;
    for (char c : host) lowered.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    const std::string local = ".localhost";
    // The size test demands something before the suffix. "api.localhost" has 13 characters and the
    // suffix 10, so the comparison starts at index 3 and matches; ".localhost" alone does not.
    return lowered == "localhost" ||
           (lowered.size() > local.size() && lowered.compare(lowered.size() - local.size(), local.size(), local) == 0);
}

// One request to one address, without following a redirect (`redirect` gets where a 3xx
// points). The host name is looked up by our own resolver and handed to curl, so curl never
// starts a resolver thread of its own that a cancelled request would have to wait for.
HttpResponse transferOnce(const std::string& url, const PostBody* post, Clock::time_point deadline,
                          std::chrono::milliseconds timeout, const std::atomic<bool>* stopping, bool statusOnly,
                          std::string& redirect) {
    HttpResponse response;
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Catches a deadline used up by earlier hops. Zero must not get through to curl, where
    // CURLOPT_TIMEOUT_MS of 0 means no time-out. The text names the caller's whole time-out, not
    // the rest left for this hop.
    if (remaining.count() <= 0) {
        response.error = "no complete answer within " + std::to_string(timeout.count()) + " ms";
        return response;
    }
    Destination destination;
    if (!destinationOf(url, destination)) {
        response.error = "not an address that can be fetched: " + url;
        return response;
    }
    curl_slist* resolved = nullptr;
    if (!curlKnowsTheAddress(destination.host)) {
        // Runs before the curl handle exists, so a failed or cancelled lookup can return with
        // nothing to free.
        HostLookupResult found = lookupHostAddresses(destination.host, remaining, stopping);
        if (!found.error.empty()) {
            response.error = found.error;
            return response;
        }
        // Builds curl's resolve entry in the form host:port:address,address, with IPv6 addresses
        // in brackets so that their colons are not mixed up with the separators. All addresses
        // found are listed, which lets curl try another when one does not connect.
        std::string entry = destination.host + ":" + std::to_string(destination.port) + ":";
        for (std::size_t i = 0; i < found.addresses.size(); ++i) {
            const std::string& address = found.addresses[i];
            entry += (i ? "," : "") + (address.find(':') != std::string::npos ? "[" + address + "]" : address);
        }
        resolved = curl_slist_append(nullptr, entry.c_str());
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        // From here on the list must be freed by hand on each way out.
        curl_slist_free_all(resolved);
        response.error = "cannot start an HTTP transfer";
        return response;
    }
    Transfer transfer;
    transfer.stopping = stopping;
    if (statusOnly) {
        // Reaching the limit now counts as a normal end, where an ordinary GET would report an
        // oversized body.
        transfer.bodyLimit = HttpClient::kStatusBodyBytes;
        transfer.cutAtLimit = true;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (resolved != nullptr) curl_easy_setopt(curl, CURLOPT_RESOLVE, resolved);
    if (post != nullptr) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl does not copy the body, it reads from this pointer during the transfer. The
        // explicit size lets a body contain zero bytes; without it curl would measure the data as
        // a C string.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post->body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->body->size()));
        headers = curl_slist_append(headers, ("Content-Type: " + *post->contentType).c_str());
        headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    // Requests to this machine go direct even when the environment names a proxy.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // curl calls the progress function only when this option is 0; without this line the stopping
    // flag would never be looked at during a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(curl);
    // Read even after a failure, since a cut body makes curl report an error although the status
    // line has arrived. It stays 0 when no answer came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    char* location = nullptr;
    // The redirect address is already made absolute by curl. The string belongs to the handle, so
    // it has to be copied before the clean-up below.
    if (code == CURLE_OK && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        redirect = location;
    // The handle goes first because it still refers to both lists; curl does not copy them.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    curl_slist_free_all(resolved);

    // The order matters: a cut or oversized body also ends with curl's write error, so the flags
    // are tested before the generic message. A cut body leaves `error` empty, and succeeded() then
    // judges by the status alone.
    if (code == CURLE_OK || transfer.bodyCut) {
        response.body = std::move(transfer.body);
    } else if (transfer.bodyTooLarge) {
        response.error = "the response body is larger than " + std::to_string(HttpClient::kMaximumBodyBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = "no complete answer within " + std::to_string(timeout.count()) + " ms";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "cancelled";
    } else {
        // The buffer starts empty and holds curl's more detailed message if there is one;
        // otherwise the general text for the code is used.
        response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    }
    return response;
}

// Follows redirects itself instead of leaving it to curl, because each new host has to pass
// through our own lookup and each new address through the scheme check.
HttpResponse transfer(const std::string& url, const PostBody* post, std::chrono::milliseconds timeout,
                      const std::atomic<bool>* stopping, bool statusOnly = false) {
    HttpResponse response;
    // A zero byte is refused because curl gets the address as a C string and would see only the
    // part before it.
    if (!hasWebScheme(url) || url.find('\0') != std::string::npos) {
        response.error = "only http:// and https:// addresses can be fetched";
        return response;
    }
    if (timeout.count() <= 0) {
        response.error = "the time-out must be positive";
        return response;
    }
    initialiseCurlOnce();
    // Set once for the whole chain, so a later hop starts with what the earlier ones left: with
    // 1000 ms and a first hop of 300 ms, the second gets about 700.
    const auto deadline = Clock::now() + timeout;
    std::string address = url;
    for (int redirects = 0;; ++redirects) {
        std::string redirect;
        response = transferOnce(address, post, deadline, timeout, stopping, statusOnly, redirect);
        // A 3xx without a target, such as 304, is a final answer.
        const bool redirected = response.statusCode >= 300 && response.statusCode < 400 && !redirect.empty();
        if (post != nullptr || !redirected || !response.error.empty()) return response;
        if (redirects == kMostRedirects) {
            // Resetting drops the 3xx status and its body, so the caller sees status 0 with the
            // error.
            response = {};
            response.error = "more than " + std::to_string(kMostRedirects) + " redirects";
            return response;
        }
        if (!hasWebScheme(redirect)) {
            response = {};
            response.error = "a redirect to an address that is not http:// or https://";
            return response;
        }
        address = redirect;
    }
}

}  // namespace

HttpResponse httpGet(const std::string& url, std::chrono::milliseconds timeout, const std::atomic<bool>* stopping) {
    return transfer(url, nullptr, timeout, stopping);
}

HttpResponse httpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      std::chrono::milliseconds timeout, const std::atomic<bool>* stopping) {
    // Holds pointers to the parameters, which is enough because transfer blocks until the request
    // is over.
    PostBody post{&body, &contentType};
    return transfer(url, &post, timeout, stopping);
}

HttpResponse httpGetStatus(const std::string& url, std::chrono::milliseconds timeout,
                           const std::atomic<bool>* stopping) {
    return transfer(url, nullptr, timeout, stopping, true);
}

HttpClient::HttpClient() { initialiseCurlOnce(); }

HttpClient::~HttpClient() { shutdown(); }

// Copies or moves everything into the job and captures no `this`: the call returns at once, and a
// worker that outlasts the stop wait may still be running when the client is gone. The other
// request methods keep to the same rule.
void HttpClient::get(const std::string& url, std::chrono::milliseconds timeout, ResponseCallback done) {
    workers_.start([url, timeout, done = std::move(done)](const std::atomic<bool>& stopping) {
        HttpResponse response = httpGet(url, timeout, &stopping);
        // Once stopping is set the result is dropped, even if the request had just succeeded. An
        // empty callback is allowed.
        if (!stopping && done) done(std::move(response));
    });
}

void HttpClient::getStatus(const std::string& url, std::chrono::milliseconds timeout, ResponseCallback done) {
    workers_.start([url, timeout, done = std::move(done)](const std::atomic<bool>& stopping) {
        HttpResponse response = httpGetStatus(url, timeout, &stopping);
        if (!stopping && done) done(std::move(response));
    });
}

void HttpClient::post(const std::string& url, std::string body, std::string contentType,
                      std::chrono::milliseconds timeout, ResponseCallback done) {
    workers_.start([url, body = std::move(body), contentType = std::move(contentType), timeout,
                    done = std::move(done)](const std::atomic<bool>& stopping) {
        HttpResponse response = httpPost(url, body, contentType, timeout, &stopping);
        if (!stopping && done) done(std::move(response));
    });
}

void HttpClient::ping(const std::string& host, std::chrono::milliseconds timeout, PingCallback done,
                      std::uint16_t port) {
    workers_.start([host, timeout, port, done = std::move(done)](const std::atomic<bool>& stopping) {
        PingResult result = measurePing(host, timeout, port, &stopping);
        if (!stopping && done) done(std::move(result));
    });
}

void HttpClient::lookupHost(const std::string& name, HostLookupCallback done) {
    workers_.start([name, done = std::move(done)](const std::atomic<bool>& stopping) {
        // The caller gives no time-out here, so the fixed kHostLookupTimeout bounds the lookup.
        HostLookupResult result = lookupHostAddresses(name, kHostLookupTimeout, &stopping);
        if (!stopping && done) done(std::move(result));
    });
}

void HttpClient::shutdown() { workers_.stopAndJoin(); }

}  // namespace engine
