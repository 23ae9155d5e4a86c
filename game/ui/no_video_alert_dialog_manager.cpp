/*
 * Closes the dialog by climbing from its own transform to the topmost parent and destroying that
 * object, so nothing else may share the dialog's root.
 */
#include "game/ui/no_video_alert_dialog_manager.h"

#include "engine/core/world.h"

namespace game {

void NoVideoAlertDialogManager::reflect(engine::TypeBuilder<NoVideoAlertDialogManager>& type) {
    type.field("description", &NoVideoAlertDialogManager::description)
        .operation("okButtonClicked", &NoVideoAlertDialogManager::okButtonClicked);
}
void NoVideoAlertDialogManager::okButtonClicked() {
    engine::Transform* top = &transform();
    while (top->parent()) top = top->parent();
    world().destroy(top->gameObject());
}

}  // namespace game
