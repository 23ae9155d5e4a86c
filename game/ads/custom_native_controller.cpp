/*
 * Swaps banner and native advert through the facade, taking one down before asking for the other;
 * without a facade nothing happens.
 */
#include "game/ads/custom_native_controller.h"

#include "game/ads/ads_manager.h"

namespace game {

void CustomNativeController::reflect(engine::TypeBuilder<CustomNativeController>&) {}

void CustomNativeController::onEnable() {
    if (AdsManager* facade = AdsManager::instance.get()) facade->RemoveBanner();
    if (AdsManager* facade = AdsManager::instance.get()) facade->ShowHideNativeAd(true);
}

void CustomNativeController::onDisable() {
    if (AdsManager* facade = AdsManager::instance.get()) {
        facade->ShowHideNativeAd(false);
        // The facade drops this request when adverts are removed.
        facade->RequestBanner();
    }
}

}  // namespace game
