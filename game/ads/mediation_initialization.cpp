/*
 * Carries the start of the ad network from request to answer. InitializeMediation registers a
 * result handler, sets the privacy flags and starts the SDK; the handler then queues
 * OnSdkInitializedEvent, which logs the outcome and, on success, calls loadAds on the driver. The
 * object is kept across scene loads, so an answer that comes after a scene change still finds it.
 */
#include "game/ads/mediation_initialization.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/main_thread_queue.h"
#include "game/ads/mediation_ads_listener.h"
#include "services/ads/ad_sdk.h"

namespace game {

void MediationInitialization::reflect(engine::TypeBuilder<MediationInitialization>& type) {
    type.operation("InitializeMediation", &MediationInitialization::InitializeMediation)
        .operation("initializeAdController", &MediationInitialization::initializeAdController);
}

void MediationInitialization::awake() {
    Instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void MediationInitialization::InitializeMediation() {
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    if (!sdk) {
        engine::Log::write("There is no ad network to start");
        return;
    }
    // The queue must exist before the start, because the answer is posted to it; one is added to
    // this object if none is found.
    MainThreadQueue* queue = MainThreadQueue::Instance.get();
    if (!queue) queue = &gameObject().addComponent<MainThreadQueue>();
    // The network answers on its own thread: the answer is handed to the main thread.
    std::shared_ptr<engine::MainThreadDispatcher> dispatcher = queue->dispatcher();
    engine::Handle<MediationInitialization> self(this);
    // Set before start(), so that an early answer is not lost. The handle is checked when the
    // queued work runs, so an answer for a destroyed component is dropped.
    sdk->setInitializationHandler([dispatcher, self](bool success, const adsdk::AdError& error) {
        dispatcher->post([self, success, error] {
            if (MediationInitialization* initialization = self.get())
                initialization->OnSdkInitializedEvent(success, error);
        });
    });
    engine::Log::write("------initializeMediation false------");
    sdk->setCoppa(false);
    sdk->setGdpr(true);
    sdk->setCcpa(false);
    sdk->start();
}

void MediationInitialization::OnSdkInitializedEvent(bool success, const adsdk::AdError& error) {
    const std::string tag = adsdk::AdSdk::logTag();
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    engine::Log::write(tag + "OnSdkInitializedEvent");
    engine::Log::write(tag + "OnSdkInitializedEvent, success:" + (success ? "True" : "False") +
                       ", error: " + error.text());
    engine::Log::write(tag + "OnSdkInitializedEvent, age:" + std::to_string(sdk ? sdk->userAge() : 0));
    if (!success) return;
    engine::Log::write(tag + "Mediation is available");
    // Without a driver on this object, a successful start loads nothing.
    if (MediationAdsListener* driver = gameObject().getComponent<MediationAdsListener>()) driver->loadAds();
}

}  // namespace game
