/*
 * Reacts to a player or a rival entering a water lane; other colliders are ignored. Any racer
 * switches ChildCollider on, whatever its form, while the new speed and the "Walk" state are for
 * boats alone.
 */
#include "game/race/water_lane_controller.h"

#include "engine/audio/source/audio_source.h"
#include "engine/physics/collider.h"
#include "game/race/ai_controller.h"
#include "game/race/m_constants.h"
#include "game/race/play_state.h"
#include "game/race/player_controller.h"

namespace game {

void WaterLaneController::reflect(engine::TypeBuilder<WaterLaneController>& type) {
    type.field("ChildCollider", &WaterLaneController::ChildCollider);
}
void WaterLaneController::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& racer = other.gameObject();
    auto* player = racer.getComponent<PlayerController>();
    auto* rival = racer.getComponent<AiController>();
    if (!player && !rival) return;
    if (ChildCollider) ChildCollider->setActive(true);
    PlayerController* current = MConstants::CurrentSelectedPlayer.get();
    // The form is read from the currently selected player, so nothing changes here when none is
    // selected. The speed goes to the player who entered.
    if (player && current && current->VehicleType == VehicleType::Boat) {
        playState(current->Playranimator.get(), "Walk");
        if (auto* sound = current->gameObject().getComponent<engine::AudioSource>()) sound->Stop();
        player->speed = 80;
    }
    if (rival && rival->VehicleType == VehicleType::Boat) {
        // Rivals get their own figure, 150 against the player's 80.
        rival->speed = 150;
        playState(rival->Aianimator.get(), "Walk");
    }
}

}  // namespace game
