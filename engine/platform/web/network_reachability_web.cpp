// In the browser the page's own idea of being online is all there is: a phone's browser does
// not say whether it is on a carrier network or a local one, so online reads as the latter.
#include "engine/platform/network_reachability.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {
std::optional<NetworkReachability> overrideValue;

// The formatter leaves the JavaScript body alone.
// clang-format off
EM_JS(int, pageIsOnline, (), { return navigator.onLine ? 1 : 0; });
// clang-format on
}  // namespace

NetworkReachability networkReachability() {
    if (overrideValue) return *overrideValue;
    return pageIsOnline() ? NetworkReachability::LocalAreaNetwork : NetworkReachability::None;
}

void overrideNetworkReachability(std::optional<NetworkReachability> reachability) { overrideValue = reachability; }

}  // namespace engine
