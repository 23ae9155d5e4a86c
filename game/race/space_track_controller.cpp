#include "game/race/space_track_controller.h"

#include "engine/physics/collider.h"
#include "game/race/ai_controller.h"
#include "game/race/form_buttons.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"

namespace game {

void SpaceTrackController::reflect(engine::TypeBuilder<SpaceTrackController>& type) {
    type.operation("LevelFail", &SpaceTrackController::LevelFail);
    type.delayedCalls({"LevelFail"});
}
void SpaceTrackController::onTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject().getComponent<PlayerController>();
    if (!player) return;
    if (FormButtons* buttons = FormButtons::Instance.get()) buttons->hideAll();
    // As a car the racer drops straight down, even when it was flying.
    player->Falldawn = true;
    player->VehicleType = VehicleType::Car;
    // A race already decided (the destruction goal was reached) ends as decided.
    GameManager* hub = GameManager::Instance.get();
    if (hub && !hub->decideRace()) return;
    MConstants::isPlayerWin = false;
    invoke("LevelFail", 2);
}

void SpaceTrackController::LevelFail() {
    if (GameManager* hub = GameManager::Instance.get()) hub->OnGameFail();
    if (PlayerController* current = MConstants::CurrentSelectedPlayer.get()) current->Ismove = false;
    if (AiController* rival = MConstants::Ai1.get()) rival->Ismove = false;
    if (AiController* rival = MConstants::Ai2.get()) rival->Ismove = false;
}

}  // namespace game
