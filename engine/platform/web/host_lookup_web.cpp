// A page cannot look host names up: it reaches addresses only through fetch().
#include "engine/platform/host_lookup.h"

namespace engine {

HostLookupResult lookupHostAddresses(const std::string&, std::chrono::milliseconds, const std::atomic<bool>*) {
    HostLookupResult result;
    result.error = "a page cannot look up host names";
    return result;
}

void overrideNameServers(std::string) {}

}  // namespace engine
