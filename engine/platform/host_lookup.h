// Host name to addresses through the system resolver (getaddrinfo): /etc/hosts, then DNS.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct HostLookupResult {
    // Numeric addresses ("127.0.0.1", "::1"), each once, in the resolver's order.
    std::vector<std::string> addresses;
    // Why the lookup failed; empty on success.
    std::string error;
};

// Blocks until the resolver answers.
HostLookupResult lookupHostAddresses(const std::string& name);

}  // namespace engine
