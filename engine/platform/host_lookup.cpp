/*
 * Asks the system resolver for a host's addresses and turns the linked list it returns into
 * distinct numeric strings. Failures are reported in the result: each return carries either
 * addresses or an error text, never both.
 */
#include "engine/platform/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

namespace engine {

namespace {

std::string numericAddress(const sockaddr* address) {
    // The buffer fits both families and starts zeroed, so another family or a failed conversion
    // yields an empty string, which the caller skips.
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    return text;
}

}  // namespace

HostLookupResult lookupHostAddresses(const std::string& name) {
    HostLookupResult result;
    // A NUL inside the name would cut it short at c_str(), and a different host would be looked
    // up.
    if (name.empty() || name.find('\0') != std::string::npos) {
        result.error = "no valid host name given";
        return result;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address instead of one per socket type
    addrinfo* found = nullptr;
    if (int code = getaddrinfo(name.c_str(), nullptr, &hints, &found); code != 0) {
        result.error = "cannot resolve " + name + ": " + gai_strerror(code);
        return result;
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        std::string text = numericAddress(entry->ai_addr);
        if (!text.empty() &&
            std::find(result.addresses.begin(), result.addresses.end(), text) == result.addresses.end()) {
            result.addresses.push_back(std::move(text));
        }
    }
    // The entries belong to the resolver's list; the addresses were copied out as text, so the
    // list can go now.
    freeaddrinfo(found);
    if (result.addresses.empty()) result.error = "no address found for " + name;
    return result;
}

}  // namespace engine
