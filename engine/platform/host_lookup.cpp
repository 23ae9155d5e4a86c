/*
 * Resolves a host name on the calling thread, with a c-ares channel made for that one call.
 * `lookupHostAddresses` settles bad input and numeric addresses first, then starts the query;
 * `waitFor` drives the channel until `collect` has stored the outcome in a `Lookup`, or until time
 * or the stop flag ends the wait. The channel is destroyed before the outcome is read. Calls share
 * only the name server override, kept under a mutex, and the one-time library set-up.
 */
#include "engine/platform/host_lookup.h"

#include <ares.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// The stop flag and the deadline are looked at this often while the name servers are silent.
constexpr std::chrono::milliseconds kPollSlice{50};
// Each name server gets this long per try; the caller's time-out bounds the whole lookup.
constexpr int kTryMilliseconds = 1500;
constexpr int kTries = 3;

std::mutex serversMutex;
std::string serversOverride;

std::string nameServers() {
    std::lock_guard lock(serversMutex);
    if (!serversOverride.empty()) return serversOverride;
    if (const char* fromEnvironment = std::getenv("BRANNOCK_NAME_SERVERS"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    // Empty means no choice was made, and the channel keeps the servers it was set up with.
    return {};
}

void initialiseOnce() {
    static std::once_flag once;
    // Threads that arrive during the first call wait here until it is finished, so none makes a
    // channel before the library is ready.
    std::call_once(once, [] { ares_library_init(ARES_LIB_INIT_ALL); });
}

std::string numericAddress(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    // For any other address family the text is still empty, and `collect` skips it.
    return text;
}

bool isNumericAddress(const std::string& name) {
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, name.c_str(), &v4) == 1 || inet_pton(AF_INET6, name.c_str(), &v6) == 1;
}

// What the resolver's callback hands back to the waiting loop.
struct Lookup {
    bool done = false;
    int status = ARES_SUCCESS;
    std::vector<std::string> addresses;
};

// Runs inside a c-ares call on the waiting thread (the start of the query, the processing of
// sockets or the destruction of the channel), so `Lookup` needs no lock.
void collect(void* context, int status, int, ares_addrinfo* found) {
    auto* lookup = static_cast<Lookup*>(context);
    // Set before the null check, so that a failed lookup ends the wait too.
    lookup->done = true;
    lookup->status = status;
    if (found == nullptr) return;
    for (const ares_addrinfo_node* node = found->nodes; node != nullptr; node = node->ai_next) {
        std::string text = numericAddress(node->ai_addr);
        if (!text.empty() &&
            std::find(lookup->addresses.begin(), lookup->addresses.end(), text) == lookup->addresses.end()) {
            lookup->addresses.push_back(std::move(text));
        }
    }
    // The callback owns the result list and has to free it; the addresses were copied out as text
    // above.
    ares_freeaddrinfo(found);
}

// Waits on the channel's sockets in short slices until the lookup is done; the reason it gave
// up otherwise.
std::string waitFor(ares_channel channel, const Lookup& lookup, std::chrono::milliseconds timeout,
                    const std::atomic<bool>* stopping) {
    using Clock = std::chrono::steady_clock;
    // The steady clock keeps the deadline right when the system time is changed.
    const auto deadline = Clock::now() + timeout;
    // The callback may have run before the first pass, in which case nothing is waited for. As
    // `done` is looked at first, an answer that came in during the last slice still counts after
    // the deadline.
    while (!lookup.done) {
        if (stopping != nullptr && *stopping) return "cancelled";
        const auto now = Clock::now();
        if (now >= deadline) return "no answer from the name servers within " + std::to_string(timeout.count()) + " ms";
        ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
        // The mask holds a readable and a writable bit for each slot of `sockets`; slots with
        // neither are left out of `watched`.
        const int mask = ares_getsock(channel, sockets, ARES_GETSOCK_MAXNUM);
        pollfd watched[ARES_GETSOCK_MAXNUM];
        int count = 0;
        for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
            short events = 0;
            if (ARES_GETSOCK_READABLE(mask, i)) events |= POLLIN;
            if (ARES_GETSOCK_WRITABLE(mask, i)) events |= POLLOUT;
            if (events != 0) watched[count++] = {sockets[i], events, 0};
        }
        // The cast drops fractions, so the extra millisecond keeps the last wait from becoming
        // zero: 0.4 ms left gives 1, 20.7 gives 21, and 300 is cut to the slice of 50.
        auto wait = std::min(kPollSlice, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                                             std::chrono::milliseconds(1));
        timeval most{0, static_cast<suseconds_t>(wait.count() * 1000)};
        timeval resolverWants{};
        // ares_timeout returns the shorter of `most` and the resolver's own next time-out, so a
        // wait never grows beyond the slice.
        if (const timeval* next = ares_timeout(channel, &most, &resolverWants))
            wait = std::chrono::milliseconds(next->tv_sec * 1000 + next->tv_usec / 1000);
        const int ready = ::poll(watched, static_cast<nfds_t>(count), static_cast<int>(wait.count()));
        if (ready < 0 && errno != EINTR) return "the resolver cannot wait for its name servers";
        // An interrupted poll is handled like a quiet one: time-outs are processed and the loop
        // checks the flag and the deadline again.
        if (ready <= 0) {
            ares_process_fd(channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);  // its own time-outs
            continue;
        }
        for (int i = 0; i < count; ++i) {
            // Errors and hang-ups count as readable, so that c-ares reads the socket and finds the
            // failure itself.
            const bool readable = (watched[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
            const bool writable = (watched[i].revents & POLLOUT) != 0;
            ares_process_fd(channel, readable ? watched[i].fd : ARES_SOCKET_BAD,
                            writable ? watched[i].fd : ARES_SOCKET_BAD);
        }
    }
    return {};
}

}  // namespace

void overrideNameServers(std::string servers) {
    std::lock_guard lock(serversMutex);
    serversOverride = std::move(servers);
}

HostLookupResult lookupHostAddresses(const std::string& name, std::chrono::milliseconds timeout,
                                     const std::atomic<bool>* stopping) {
    HostLookupResult result;
    // A zero byte inside the name would cut it short at `c_str()`, and a different, shorter host
    // would be looked up.
    if (name.empty() || name.find('\0') != std::string::npos) {
        result.error = "no valid host name given";
        return result;
    }
    if (timeout.count() <= 0) {
        result.error = "the time-out must be positive";
        return result;
    }
    if (isNumericAddress(name)) {
        result.addresses.push_back(name);
        return result;
    }
    initialiseOnce();
    ares_options options{};
    // A try gets no longer than the whole lookup: a time-out of 200 ms gives 200, the default 5000
    // gives 1500.
    options.timeout = std::min<int>(kTryMilliseconds, static_cast<int>(timeout.count()));
    options.tries = kTries;
    ares_channel channel = nullptr;
    // The flags name the fields of `options` that are filled in; c-ares takes the rest from its
    // own defaults and the system's configuration.
    if (int code = ares_init_options(&channel, &options, ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES); code != ARES_SUCCESS) {
        result.error = std::string("cannot start the resolver: ") + ares_strerror(code);
        return result;
    }
    if (const std::string servers = nameServers(); !servers.empty()) {
        if (int code = ares_set_servers_ports_csv(channel, servers.c_str()); code != ARES_SUCCESS) {
            ares_destroy(channel);
            result.error = "cannot use the name servers " + servers + ": " + ares_strerror(code);
            return result;
        }
    }
    // Must outlive the channel, because destroying the channel can still call `collect` with this
    // address.
    Lookup lookup;
    ares_addrinfo_hints hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address instead of one per socket type
    ares_getaddrinfo(channel, name.c_str(), nullptr, &hints, collect, &lookup);
    std::string gaveUp = waitFor(channel, lookup, timeout, stopping);
    ares_destroy(channel);  // ends a lookup still waiting; its callback hears so at once
    // Checked before the status: after giving up, the destroyed channel has stored a status of its
    // own, which would hide the real reason.
    if (!gaveUp.empty()) {
        result.error = "cannot resolve " + name + ": " + gaveUp;
    } else if (lookup.status != ARES_SUCCESS) {
        result.error = "cannot resolve " + name + ": " + ares_strerror(lookup.status);
    } else if (lookup.addresses.empty()) {
        // Success without a usable address counts as a failure, so an empty `error` means at least
        // one address.
        result.error = "no address found for " + name;
    } else {
        result.addresses = std::move(lookup.addresses);
    }
    return result;
}

}  // namespace engine
