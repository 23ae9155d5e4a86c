/*
 * Checks how a list of network interfaces is turned into a reachability value, and how a pinned
 * value replaces that detection. Table cases feed made-up interface lists to the pure function, so
 * they do not depend on the machine. The override test then compares the live answer with one
 * computed from the system's own list.
 */
#include "engine/platform/network_reachability.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <vector>

namespace {

using engine::NetworkReachability;

struct InterfaceEntry {
    const char* name;
    unsigned flags;
    int family;  // -1: no address
};

// Builds a getifaddrs()-shaped list from the entries; the storage lives in the object.
class FakeInterfaces {
public:
    // Both vectors get their final size before any pointer into them is taken. Growing them later
    // would move the elements and leave ifa_next and ifa_addr dangling.
    explicit FakeInterfaces(const std::vector<InterfaceEntry>& entries)
        : nodes_(entries.size()), addresses_(entries.size()) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // ifa_name is a non-const char*, hence the cast. The text is not copied, so the
            // entry's name must outlive this object.
            nodes_[i].ifa_name = const_cast<char*>(entries[i].name);
            nodes_[i].ifa_flags = entries[i].flags;
            addresses_[i].ss_family = static_cast<sa_family_t>(entries[i].family < 0 ? 0 : entries[i].family);
            // A family of -1 becomes a null address, as getifaddrs() may report for an interface
            // without one. The family stored above is then out of reach.
            nodes_[i].ifa_addr = entries[i].family < 0 ? nullptr : reinterpret_cast<sockaddr*>(&addresses_[i]);
            // The last node ends the list with null. With two entries, node 0 points to node 1 and
            // node 1 to nothing.
            nodes_[i].ifa_next = i + 1 < entries.size() ? &nodes_[i + 1] : nullptr;
        }
    }
    const ifaddrs* list() const { return nodes_.empty() ? nullptr : &nodes_[0]; }

private:
    std::vector<ifaddrs> nodes_;
    std::vector<sockaddr_storage> addresses_;
};

TEST(NetworkReachability, LocalAreaNetworkOnlyWhenANonLoopbackInterfaceIsUpWithAnAddress) {
    const unsigned up = IFF_UP | IFF_RUNNING;
    // Present in most cases, up and with an address, to show that it never counts as a network by
    // itself.
    const InterfaceEntry loopback{"lo", up | IFF_LOOPBACK, AF_INET};
    struct Case {
        const char* what;
        std::vector<InterfaceEntry> interfaces;
        NetworkReachability expected;
    };
    const Case cases[] = {
        {"no interfaces", {}, NetworkReachability::None},
        {"loopback only", {loopback, {"lo", up | IFF_LOOPBACK, AF_INET6}}, NetworkReachability::None},
        {"ethernet down", {loopback, {"eth0", 0, AF_INET}}, NetworkReachability::None},
        {"ethernet up, no address", {loopback, {"eth0", up, -1}}, NetworkReachability::None},
        {"ethernet up, link layer only", {loopback, {"eth0", up, AF_PACKET}}, NetworkReachability::None},
        {"ethernet up, IPv4", {loopback, {"eth0", up, AF_INET}}, NetworkReachability::LocalAreaNetwork},
        {"wireless up, IPv6", {{"wlan0", up, AF_INET6}}, NetworkReachability::LocalAreaNetwork},
        {"one of several up",
         {{"eth0", 0, AF_INET}, loopback, {"wlan0", up, AF_INET}},
         NetworkReachability::LocalAreaNetwork},
    };
    for (const Case& c : cases) {
        FakeInterfaces interfaces(c.interfaces);
        EXPECT_EQ(engine::reachabilityFromInterfaces(interfaces.list()), c.expected) << c.what;
    }
}

TEST(NetworkReachability, OverrideReplacesDetectionUntilCleared) {
    for (NetworkReachability pinned :
         {NetworkReachability::None, NetworkReachability::CarrierDataNetwork, NetworkReachability::LocalAreaNetwork}) {
        engine::overrideNetworkReachability(pinned);
        EXPECT_EQ(engine::networkReachability(), pinned);
    }
    // An empty optional lifts the pin. The expected value is worked out from the real interfaces,
    // so the check holds on a machine with or without a network.
    engine::overrideNetworkReachability(std::nullopt);
    ifaddrs* real = nullptr;
    ASSERT_EQ(getifaddrs(&real), 0);
    NetworkReachability detected = engine::reachabilityFromInterfaces(real);
    freeifaddrs(real);
    EXPECT_EQ(engine::networkReachability(), detected);
}

}  // namespace
