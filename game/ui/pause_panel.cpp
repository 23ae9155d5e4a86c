/*
 * Works through the panel's own active state: Pause and Resume only switch the object, and the
 * enable, update and disable callbacks that follow set the time scale.
 */
#include "game/ui/pause_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/shared/menu_hub.h"

namespace game {

void PausePanel::Pause() { gameObject().setActive(true); }

void PausePanel::Resume() { gameObject().setActive(false); }

void PausePanel::onEnable() { world().time().setTimeScale(0); }

void PausePanel::update() { world().time().setTimeScale(0); }

void PausePanel::onDisable() {
    MenuHub* hub = MenuHub::current();
    engine::GameObject* tutorial = hub ? hub->tutorialPanel() : nullptr;
    // Without a hub or a tutorial panel this counts as no tutorial showing, so time runs again.
    if (!(tutorial && tutorial->activeInHierarchy())) world().time().setTimeScale(1);
}

void PausePanel::reflect(engine::TypeBuilder<PausePanel>& type) {
    type.operation("Pause", &PausePanel::Pause).operation("Resume", &PausePanel::Resume);
}

}  // namespace game
