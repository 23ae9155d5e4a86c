// How the device can reach the internet. The desktop has no carrier data network: it reports
// a local area network while any non-loopback interface is up with an address.
#pragma once

#include <optional>

struct ifaddrs;

namespace engine {

enum class NetworkReachability { None, CarrierDataNetwork, LocalAreaNetwork };

// The override when one is set, else what the interfaces say.
NetworkReachability networkReachability();

// Pins the answer (tests, a simulated phone); nullopt returns to detection.
void overrideNetworkReachability(std::optional<NetworkReachability> reachability);

// Judges a getifaddrs() list: LocalAreaNetwork when an interface is up, not loopback, and
// has an IPv4 or IPv6 address.
NetworkReachability reachabilityFromInterfaces(const ifaddrs* interfaces);

}  // namespace engine
