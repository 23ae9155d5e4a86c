/*
 * Collects the shooters among its children once at start, then raises their ishooting flag on the
 * first racer contact. The shooters do the firing themselves in their own update.
 */
#include "game/race/active_aicharacters.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/race/ai_controller.h"
#include "game/race/player_controller.h"

namespace game {

void ActiveAicharacters::reflect(engine::TypeBuilder<ActiveAicharacters>& type) {
    type.field("Aishooter", &ActiveAicharacters::Aishooter);
}

void ActiveAicharacters::start() {
    Aishooter.clear();
    for (AiCharacterController* shooter : gameObject().getComponentsInChildren<AiCharacterController>())
        Aishooter.emplace_back(shooter);
}

void ActiveAicharacters::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.getComponent<PlayerController>() && !object.getComponent<AiController>()) return;
    for (auto& handle : Aishooter)
        if (AiCharacterController* shooter = handle.get()) shooter->ishooting = true;
    // A later racer would otherwise set ishooting again on shooters whose knock-over had already
    // cleared it.
    if (auto* zone = gameObject().getComponent<engine::BoxCollider>()) zone->setEnabled(false);
}

}  // namespace game
