/*
 * Switches the component's own game object on or off, through two operations registered by name so
 * that a button's press can call them.
 */
#include "app/brannock/panel_switch.h"

#include "engine/core/game_object.h"

namespace app {

void PanelSwitch::reflect(engine::TypeBuilder<PanelSwitch>& type) {
    type.operation("Show", &PanelSwitch::Show).operation("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show() { gameObject().setActive(true); }
void PanelSwitch::Hide() { gameObject().setActive(false); }

void registerSceneWiringComponents(engine::TypeRegistry& types) { types.add<PanelSwitch>("PanelSwitch"); }

}  // namespace app
