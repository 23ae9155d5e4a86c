// Raises the advert network's events from the frame loop where the network has no thread of
// its own (the browser page): once a frame, before the components update, so what the driver
// hands to the main-thread queue runs later in the same frame. Outlives the world it is
// added to, like the network.
#pragma once

#include "engine/core/frame_system.h"
#include "services/ads/ad_sdk.h"

namespace game {

class AdvertEventPump final : public engine::FrameSystem {
public:
    explicit AdvertEventPump(adsdk::AdSdk& network) : network_(network) {}
    void input(engine::World&) override { network_.deliverDueEvents(); }

private:
    adsdk::AdSdk& network_;
};

}  // namespace game
