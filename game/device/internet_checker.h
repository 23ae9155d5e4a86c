// A connectivity diagnostic that only writes log lines: on its first frame it pings the
// configured address when the device is on a local area network (mobile data does not count),
// then judges the one ping: answered in time is "Internet is available! ;)", no answer within
// two seconds of game time is "No Internet :(". Nothing else reacts to the verdict.
#pragma once

#include <memory>

#include "engine/core/reflection.h"
#include "game/device/ping_handle.h"

namespace game {

class InternetChecker : public engine::Component {
public:
    static constexpr bool allowCarrierDataNetwork = false;
    static constexpr float waitingTime = 2.0f;  // seconds of game time before a ping counts as lost

    void start() override;
    void update() override;

    void InternetAvailable();
    void InternetIsNotAvailable();

    bool pingPending() const { return ping_ != nullptr; }

    static void reflect(engine::TypeBuilder<InternetChecker>& type);

private:
    std::shared_ptr<PingHandle> ping_;
    float pingStartTime_ = 0;
};

}  // namespace game
