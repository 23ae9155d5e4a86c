#include "game/ads/register_components.h"

#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ads_manager.h"
#include "game/ads/bg_manager.h"
#include "game/ads/custom_native_controller.h"
#include "game/ads/house_adverts.h"
#include "game/ads/internet_check.h"
#include "game/ads/main_thread_queue.h"
#include "game/ads/mediation_ads_listener.h"
#include "game/ads/mediation_initialization.h"
#include "game/device/oskel_device_settings.h"

namespace game {

void registerAdsComponents(engine::TypeRegistry& types) {
    types.add<AdController>("AdController");
    types.add<AdsManager>("AdsManager");
    types.add<BgManager>("BgManager");
    types.add<CustomNativeController>("CustomNativeController");
    types.add<HouseAdverts>("HouseAdverts");
    types.add<InternetCheck>("InternetCheck");
    types.add<MainThreadQueue>("MainThreadQueue");
    types.add<MediationAdsListener>("MediationAdsListener");
    types.add<MediationInitialization>("MediationInitialization");
    // The device checks sit below the ad layer, so the ad layer hands them the shared flag that
    // their low-memory verdict feeds.
    OskelDeviceSettings::lowEndDevice = &AdConstants::isLowEndDevice;
}

}  // namespace game
