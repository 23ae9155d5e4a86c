/*
 * Judges connectivity from a single ping: start either gives a verdict at once or sends the ping,
 * and update polls it each frame until it is answered or out of time. A non-null ping_ means the
 * verdict is still due; resetting it ends the polling.
 */
#include "game/device/internet_checker.h"

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "engine/platform/network_reachability.h"
#include "game/device/device_settings.h"

namespace game {
namespace {
std::string shortest(float value) { return engine::shortestText(value); }
}  // namespace

void InternetChecker::reflect(engine::TypeBuilder<InternetChecker>& type) {
    type.operation("InternetAvailable", &InternetChecker::InternetAvailable)
        .operation("InternetIsNotAvailable", &InternetChecker::InternetIsNotAvailable);
}
void InternetChecker::start() {
    const engine::NetworkReachability reachability = engine::networkReachability();
    // With the carrier flag false, a device on mobile data fails this test and is reported offline
    // without a ping.
    const bool connected = reachability == engine::NetworkReachability::LocalAreaNetwork ||
                           (allowCarrierDataNetwork && reachability == engine::NetworkReachability::CarrierDataNetwork);
    if (!connected) {
        InternetIsNotAvailable();
        return;
    }
    ping_ = startPing(DeviceSettings::pingAddress);
    pingStartTime_ = static_cast<float>(world().time().gameTime());
}

void InternetChecker::update() {
    if (!ping_) return;
    const float elapsed = static_cast<float>(world().time().gameTime()) - pingStartTime_;
    // The answer is tested before the deadline, so a ping found done on a late frame is still
    // judged by its round trip.
    if (ping_->isDone()) {
        const int roundTrip = ping_->roundTripMilliseconds();
        engine::Log::write("Ping Time: " + std::to_string(roundTrip));
        if (roundTrip >= 0)
            InternetAvailable();
        else
            InternetIsNotAvailable();
        ping_.reset();
    } else if (elapsed >= waitingTime) {
        InternetIsNotAvailable();
        ping_.reset();
    }
    engine::Log::write("Difference: " + shortest(elapsed));
}

void InternetChecker::InternetAvailable() { engine::Log::write("Internet is available! ;)"); }

void InternetChecker::InternetIsNotAvailable() { engine::Log::write("No Internet :("); }

}  // namespace game
