/*
 * Adds device components to the engine's type registry: the connectivity checks, the rate panel,
 * the review prompt holder, the reference holder and the scene-loading hook. Each string repeats
 * its class name.
 */
#include "game/device/register_components.h"

#include "game/device/inapp_review_manager.h"
#include "game/device/internet_checker.h"
#include "game/device/ios_rate_menu_support_manager.h"
#include "game/device/ping_tester.h"
#include "game/device/plugin_references_script.h"
#include "game/device/scene_loading_script.h"

namespace game {

void registerDeviceComponents(engine::TypeRegistry& types) {
    types.add<IOSRateMenuSupportManager>("IOSRateMenuSupportManager");
    types.add<InappReviewManager>("InappReviewManager");
    types.add<InternetChecker>("InternetChecker");
    types.add<PingTester>("PingTester");
    types.add<PluginReferencesScript>("PluginReferencesScript");
    types.add<SceneLoadingScript>("SceneLoadingScript");
}

}  // namespace game
