/*
 * Sets the time scale to 0 on each update until the OK button sets dismissed_, which turns the
 * remaining updates into no-ops.
 */
#include "game/device/ios_rate_menu_support_manager.h"

#include "engine/core/world.h"

namespace game {

void IOSRateMenuSupportManager::reflect(engine::TypeBuilder<IOSRateMenuSupportManager>& type) {
    type.operation("okButtonCLicked", &IOSRateMenuSupportManager::okButtonCLicked);
}
void IOSRateMenuSupportManager::start() { update(); }

void IOSRateMenuSupportManager::update() {
    if (!dismissed_) world().time().setTimeScale(0);
}

void IOSRateMenuSupportManager::okButtonCLicked() {
    dismissed_ = true;
    // The scale becomes 1, not whatever it was before the panel.
    world().time().setTimeScale(1);
    world().destroy(gameObject());
}

}  // namespace game
