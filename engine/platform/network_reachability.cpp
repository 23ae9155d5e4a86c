/*
 * Judges how the device is connected from its network interfaces, unless an override is set.
 * networkReachability looks at the override first and only without one fetches the interface list
 * and passes it to reachabilityFromInterfaces. The override is shared between threads under
 * overrideMutex.
 */
#include "engine/platform/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

namespace engine {

namespace {

std::mutex overrideMutex;
std::optional<NetworkReachability> overrideValue;

}  // namespace

NetworkReachability reachabilityFromInterfaces(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs can list an interface that has no address.
        if (entry->ifa_addr == nullptr) continue;
        int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        return NetworkReachability::LocalAreaNetwork;
    }
    return NetworkReachability::None;
}

NetworkReachability networkReachability() {
    {
        std::lock_guard lock(overrideMutex);
        if (overrideValue) return *overrideValue;
    }
    ifaddrs* interfaces = nullptr;
    // A list that cannot be read counts as no network.
    if (getifaddrs(&interfaces) != 0) return NetworkReachability::None;
    NetworkReachability result = reachabilityFromInterfaces(interfaces);
    freeifaddrs(interfaces);
    return result;
}

void overrideNetworkReachability(std::optional<NetworkReachability> reachability) {
    std::lock_guard lock(overrideMutex);
    overrideValue = reachability;
}

}  // namespace engine
