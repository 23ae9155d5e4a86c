// Starts the ad network once the start-up probe has found the internet: the privacy flags
// first, then the start; when the network reports a successful start, the driver on the same
// object loads the adverts. A failed start is logged and not retried.
#pragma once

#include "engine/core/reflection.h"
#include "services/ads/ad_types.h"

namespace game {

class MediationInitialization : public engine::Component {
public:
    static inline engine::Handle<MediationInitialization> Instance;

    void awake() override;

    void InitializeMediation();
    void initializeAdController() {}
    // The network's start result, on the main thread.
    void OnSdkInitializedEvent(bool success, const adsdk::AdError& error);

    static void reflect(engine::TypeBuilder<MediationInitialization>& type);
};

}  // namespace game
