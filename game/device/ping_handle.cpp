/*
 * Starts pings through a replaceable starter when one is set, otherwise through one shared HTTP
 * client whose callback completes the handle the caller polls.
 */
#include "game/device/ping_handle.h"

#include <chrono>

#include "engine/platform/http_client.h"

namespace game {
namespace {
// Longer than any verdict waits, so the checks decide, not the platform.
constexpr std::chrono::milliseconds kPlatformPingTimeout{4000};

PingStarter& customStarter() {
    static PingStarter starter;
    return starter;
}

engine::HttpClient& pingClient() {
    static engine::HttpClient client;
    return client;
}
}  // namespace

std::shared_ptr<PingHandle> startPing(const std::string& address) {
    if (customStarter()) return customStarter()(address);
    auto handle = std::make_shared<PingHandle>();
    // The callback holds its own shared reference, so the handle outlives a caller that drops it
    // before the answer arrives.
    pingClient().ping(address, kPlatformPingTimeout,
                      [handle](engine::PingResult result) { handle->complete(result.roundTripMilliseconds); });
    return handle;
}

void setPingStarter(PingStarter starter) { customStarter() = std::move(starter); }

}  // namespace game
