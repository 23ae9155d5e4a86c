/*
 * Derives the visibility of three control groups from the hub's state on every frame, so nothing
 * has to announce a race's start or end.
 */
#include "game/ui/race_screen_mode.h"

#include "engine/core/game_object.h"
#include "game/race/building_collapse.h"
#include "game/race/game_manager.h"

namespace game {
namespace {
// Compares first, so setActive is called only on a change; an empty handle is skipped.
void showOnChange(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->setActive(shown);
}
}  // namespace

void RaceScreenMode::update() {
    GameManager* hub = GameManager::Instance.get();
    // Without a hub both flags are false, leaving only the menu controls shown.
    const bool racing = hub && hub->raceStarted();
    const bool undecided = hub && !hub->isGameOver;
    showOnChange(menuControls.get(), !racing);
    showOnChange(racingControls.get(), racing);
    showOnChange(powerUpControls.get(), racing && undecided && BuildingCollapse::Instance.get() != nullptr);
}

void RaceScreenMode::reflect(engine::TypeBuilder<RaceScreenMode>& type) {
    type.field("menuControls", &RaceScreenMode::menuControls)
        .field("racingControls", &RaceScreenMode::racingControls)
        .field("powerUpControls", &RaceScreenMode::powerUpControls);
}

}  // namespace game
