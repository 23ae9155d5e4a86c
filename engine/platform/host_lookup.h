// Host name to addresses through a resolver of our own (c-ares): the hosts file, then the name
// servers of /etc/resolv.conf. A lookup ends by its time-out, or within a poll slice of its stop
// flag turning true, however long a name server stays silent: nothing waits on one, and no
// thread of the resolver is left behind (the system's getaddrinfo can block for tens of seconds
// on a poor network and cannot be stopped).
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace engine {

struct HostLookupResult {
    // Numeric addresses ("127.0.0.1", "::1"), each once, in the resolver's order.
    std::vector<std::string> addresses;
    // Why the lookup failed; empty on success.
    std::string error;
};

inline constexpr std::chrono::milliseconds kHostLookupTimeout{5000};

// Blocks until the resolver answers, `timeout` passes or `stopping` (optional) turns true. A
// numeric address is its own answer.
HostLookupResult lookupHostAddresses(const std::string& name, std::chrono::milliseconds timeout = kHostLookupTimeout,
                                     const std::atomic<bool>* stopping = nullptr);

// The name servers every later lookup asks instead of the system's, as "127.0.0.1:5300" or a
// comma-separated list ("10.0.0.1,[::1]:53"); empty returns to BRANNOCK_NAME_SERVERS when that
// is set, else to the system's.
void overrideNameServers(std::string servers);

}  // namespace engine
