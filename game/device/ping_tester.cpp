/*
 * Sends one ping on creation and waits for it in a routine; a separate blocking method looks up
 * host names.
 */
#include "game/device/ping_tester.h"

#include "engine/platform/host_lookup.h"
#include "game/device/device_settings.h"
#include "game/device/ping_handle.h"

namespace game {

void PingTester::awake() { startRoutine(PingGoogle()); }

engine::Routine PingTester::PingGoogle() {
    waiting_ = true;
    // Held by the routine itself, so the handle survives the waits between polls.
    std::shared_ptr<PingHandle> ping = startPing(DeviceSettings::pingAddress);
    while (!ping->isDone()) co_await engine::WaitForSecondsRealtime{2.0f};
    (void)ping->roundTripMilliseconds();  // read, as the check asks, and not kept
    // Cleared at a two-second poll, so it can lag the answer.
    waiting_ = false;
}

std::string PingTester::gethostbyname(std::string host) {
    engine::HostLookupResult found = engine::lookupHostAddresses(host);
    return found.addresses.empty() ? std::string() : found.addresses.front();
}

}  // namespace game
