// The HTTP client in the browser: every request is the page's fetch(), which runs beside the
// page and answers on the main thread between frames, so no thread is started. The callback
// is called once, from the browser's event loop, never from inside the call that started the
// request. A ping is the nearest thing a page has to a TCP connection: an opaque HEAD request
// to the host's root, timed to its answer (whatever the answer; a refused connection fails
// here, as the browser does not tell it from no route). An https page can only reach https,
// so its pings go to https (port 443 for 80). A host may name its port ("127.0.0.1:8080", as
// the page's own location.host does). Host lookup has no browser counterpart.
#include "engine/platform/http_client.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

namespace engine {
namespace {

using Finish = std::function<void(long status, std::string body, std::string error)>;

struct Pending {
    const HttpClient* client;
    Finish finish;
    std::string error;  // set for requests refused before they start
};

std::map<int, Pending>& pending() {
    static std::map<int, Pending> requests;
    return requests;
}
int nextRequest = 1;

bool hasWebScheme(const std::string& url) {
    std::string lowered;
    for (char c : url.substr(0, 8)) lowered.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return lowered.rfind("http://", 0) == 0 || lowered.rfind("https://", 0) == 0;
}

// Starts fetch(); the answer comes back through brannock_http_done with the same id.
// A POST is not redirected (the browser then answers with an opaque response of status 0).
// The formatter leaves the JavaScript body alone.
// clang-format off
EM_JS(void, startFetch, (int id, const char* method, const char* url, const char* body, int bodyLength,
                         const char* contentType, int timeoutMs, int maximumBytes, int cutAtLimit), {
    const controller = new AbortController();
    Module.brannockFetches = Module.brannockFetches || new Map();
    Module.brannockFetches.set(id, controller);
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
    const finish = (status, bytes, error) => {
        clearTimeout(timer);
        if (!Module.brannockFetches.delete(id)) return;  // cancelled
        const body = bytes ? _malloc(bytes.length + 1) : 0;
        if (body) HEAPU8.set(bytes, body);
        const text = error ? allocateUTF8(error) : 0;
        Module._brannock_http_done(id, status, body, bytes ? bytes.length : 0, text);
        if (body) _free(body);
        if (text) _free(text);
    };
    const request = {method: UTF8ToString(method), signal: controller.signal, cache: 'no-store'};
    if (request.method === 'POST') {
        request.body = HEAPU8.slice(body, body + bodyLength);
        request.headers = {'Content-Type': UTF8ToString(contentType)};
        request.redirect = 'manual';
    }
    // A caller that needs only the status gets the first maximumBytes of the body; the rest is
    // never read.
    const readUpTo = response => {
        const reader = response.body ? response.body.getReader() : null;
        const chunks = [];
        let size = 0;
        const joined = () => {
            const out = new Uint8Array(Math.min(size, maximumBytes));
            let at = 0;
            for (const chunk of chunks) {
                const n = Math.min(chunk.length, out.length - at);
                out.set(chunk.subarray(0, n), at);
                at += n;
            }
            return out;
        };
        if (!reader) return Promise.resolve(joined());
        const step = () => reader.read().then(({done, value}) => {
            if (value) { chunks.push(value); size += value.length; }
            if (done) return joined();
            if (size >= maximumBytes) { reader.cancel(); return joined(); }
            return step();
        });
        return step();
    };
    fetch(UTF8ToString(url), request)
        .then(response => cutAtLimit && response.type !== 'opaqueredirect'
            ? readUpTo(response).then(bytes => finish(response.status, bytes, ''))
            : response.arrayBuffer().then(buffer => {
            if (response.type === 'opaqueredirect')
                finish(0, null, 'the server answered with a redirect, which is not followed');
            else if (buffer.byteLength > maximumBytes)
                finish(response.status, null, 'the response body is larger than ' + maximumBytes + ' bytes');
            else
                finish(response.status, new Uint8Array(buffer), '');
        }))
        .catch(error => finish(0, null, timedOut ? 'no complete answer within ' + timeoutMs + ' ms'
                                                  : 'the request failed: ' + error.message));
});
// clang-format on

// Times an opaque HEAD request; the round trip in milliseconds comes back as the status.
// The formatter leaves the JavaScript body alone.
// clang-format off
EM_JS(void, startPing, (int id, const char* host, int port, int timeoutMs), {
    const controller = new AbortController();
    Module.brannockFetches = Module.brannockFetches || new Map();
    Module.brannockFetches.set(id, controller);
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
    const secure = location.protocol === 'https:' || port === 443;
    const shownPort = secure ? (port === 80 || port === 443 ? '' : ':' + port) : (port === 80 ? '' : ':' + port);
    const address = (secure ? 'https://' : 'http://') + UTF8ToString(host) + shownPort + '/';
    const began = performance.now();
    const finish = (roundTrip, error) => {
        clearTimeout(timer);
        if (!Module.brannockFetches.delete(id)) return;  // cancelled
        const text = error ? allocateUTF8(error) : 0;
        Module._brannock_http_done(id, roundTrip, 0, 0, text);
        if (text) _free(text);
    };
    fetch(address, {method: 'HEAD', mode: 'no-cors', cache: 'no-store', signal: controller.signal})
        .then(() => finish(Math.round(performance.now() - began), ''))
        .catch(error => finish(-1, timedOut ? 'no answer within ' + timeoutMs + ' ms'
                                             : 'no answer from ' + address + ': ' + error.message));
});
// clang-format on

// A host name or address as a ping may name it: letters, digits, dots and dashes, or an IPv6
// address in brackets; nothing that would change the address a request goes to.
bool plainHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[') {
        if (host.back() != ']' || host.size() < 3) return false;
        for (size_t i = 1; i + 1 < host.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.') return false;
        return true;
    }
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}

// "host:port" (as the page's location.host reads) names its own port; a bare host keeps `port`.
std::string withoutPort(const std::string& authority, std::uint16_t& port) {
    const std::size_t colon = authority.rfind(':');
    const std::size_t bracket = authority.rfind(']');
    if (colon == std::string::npos || (bracket != std::string::npos && bracket > colon)) return authority;
    if (bracket == std::string::npos && authority.find(':') != colon) return authority;  // an IPv6 address
    const std::string digits = authority.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return authority;
    const int value = std::stoi(digits);
    if (value == 0 || value > 65535) return authority;
    port = static_cast<std::uint16_t>(value);
    return authority.substr(0, colon);
}

// The formatter leaves the JavaScript body alone.
// clang-format off
EM_JS(void, cancelFetch, (int id), {
    const controller = Module.brannockFetches && Module.brannockFetches.get(id);
    if (!controller) return;
    Module.brannockFetches.delete(id);
    controller.abort();
});
// clang-format on

// Answers a refused request on a later turn of the event loop, as a real answer would come.
// The formatter leaves the JavaScript body alone.
// clang-format off
EM_JS(void, answerLater, (int id), { setTimeout(() => Module._brannock_http_done(id, 0, 0, 0, 0), 0); });
// clang-format on

int refuseLater(const HttpClient* client, Finish finish, std::string error) {
    int id = nextRequest++;
    pending()[id] = Pending{client, std::move(finish), std::move(error)};
    answerLater(id);
    return id;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void brannock_http_done(int id, int status, const char* body, int length,
                                                        const char* error) {
    auto found = pending().find(id);
    if (found == pending().end()) return;  // the client shut down
    Pending request = std::move(found->second);
    pending().erase(found);
    std::string reason = !request.error.empty() ? request.error : (error ? std::string(error) : std::string());
    request.finish(status, body ? std::string(body, static_cast<size_t>(length)) : std::string(), std::move(reason));
}

HttpResponse httpGet(const std::string&, std::chrono::milliseconds, const std::atomic<bool>*) {
    HttpResponse response;
    response.error = "a blocking request cannot run in the browser";
    return response;
}

HttpResponse httpGetStatus(const std::string&, std::chrono::milliseconds, const std::atomic<bool>*) {
    return httpGet({}, {}, nullptr);
}

HttpResponse httpPost(const std::string&, const std::string&, const std::string&, std::chrono::milliseconds,
                      const std::atomic<bool>*) {
    return httpGet({}, {}, nullptr);
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { shutdown(); }

namespace {
void request(const HttpClient* client, const char* method, const std::string& url, const std::string& body,
             const std::string& contentType, std::chrono::milliseconds timeout, HttpClient::ResponseCallback done,
             bool statusOnly = false) {
    Finish finish = [done = std::move(done)](long status, std::string answer, std::string error) {
        HttpResponse response;
        response.statusCode = status;
        if (error.empty()) response.body = std::move(answer);
        response.error = std::move(error);
        if (done) done(std::move(response));
    };
    if (!hasWebScheme(url) || url.find('\0') != std::string::npos) {
        refuseLater(client, std::move(finish), "only http:// and https:// addresses can be fetched");
        return;
    }
    if (timeout.count() <= 0) {
        refuseLater(client, std::move(finish), "the time-out must be positive");
        return;
    }
    int id = nextRequest++;
    pending()[id] = Pending{client, std::move(finish), {}};
    startFetch(id, method, url.c_str(), body.data(), static_cast<int>(body.size()), contentType.c_str(),
               static_cast<int>(timeout.count()),
               static_cast<int>(statusOnly ? HttpClient::kStatusBodyBytes : HttpClient::kMaximumBodyBytes),
               statusOnly ? 1 : 0);
}
}  // namespace

void HttpClient::get(const std::string& url, std::chrono::milliseconds timeout, ResponseCallback done) {
    request(this, "GET", url, {}, {}, timeout, std::move(done));
}

void HttpClient::getStatus(const std::string& url, std::chrono::milliseconds timeout, ResponseCallback done) {
    request(this, "GET", url, {}, {}, timeout, std::move(done), true);
}

void HttpClient::post(const std::string& url, std::string body, std::string contentType,
                      std::chrono::milliseconds timeout, ResponseCallback done) {
    request(this, "POST", url, body, contentType, timeout, std::move(done));
}

void HttpClient::ping(const std::string& host, std::chrono::milliseconds timeout, PingCallback done,
                      std::uint16_t port) {
    Finish finish = [done = std::move(done)](long roundTrip, std::string, std::string error) {
        PingResult result;
        if (error.empty()) result.roundTripMilliseconds = static_cast<int>(roundTrip);
        result.error = std::move(error);
        if (done) done(std::move(result));
    };
    const std::string name = withoutPort(host, port);
    if (!plainHost(name)) {
        refuseLater(this, std::move(finish), "not a host name or address: " + host);
        return;
    }
    if (timeout.count() <= 0) {
        refuseLater(this, std::move(finish), "the time-out must be positive");
        return;
    }
    int id = nextRequest++;
    pending()[id] = Pending{this, std::move(finish), {}};
    startPing(id, name.c_str(), port, static_cast<int>(timeout.count()));
}

void HttpClient::lookupHost(const std::string&, HostLookupCallback done) {
    refuseLater(
        this,
        [done = std::move(done)](long, std::string, std::string error) {
            HostLookupResult result;
            result.error = std::move(error);
            if (done) done(std::move(result));
        },
        "a page cannot look up host names");
}

void HttpClient::shutdown() {
    for (auto it = pending().begin(); it != pending().end();) {
        if (it->second.client != this) {
            ++it;
            continue;
        }
        cancelFetch(it->first);
        it = pending().erase(it);
    }
}

}  // namespace engine
