#include "game/race/trigger_controler.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/input_state.h"
#include "engine/ui/modal.h"
#include "game/race/fracture_link.h"
#include "game/race/game_manager.h"

namespace game {

void TriggerControler::reflect(engine::TypeBuilder<TriggerControler>& type) {
    type.field("missileTemplate", &TriggerControler::missileTemplate)
        .field("gunPoint", &TriggerControler::gunPoint)
        .operation("FireMissile", &TriggerControler::FireMissile);
}

void TriggerControler::FireMissile() {
    engine::GameObject* gun = gunPoint.get();
    if (!missileTemplate || !gun) return;
    engine::GameObject& missile = missileTemplate->instantiate(world());
    missile.transform().setPositionAndRotation(gun->transform().position(), gun->transform().rotation());
}

void TriggerControler::update() {
    if (racing_ && engine::Input::getKeyDown(engine::Key::Space)) FireMissile();
}

// Space also presses START and a dialog's main button, in the input phase before this frame's
// updates: whether it fires is decided by the screen as the player saw it, at the end of the
// frame before.
void TriggerControler::lateUpdate() {
    GameManager* hub = GameManager::Instance.get();
    racing_ = (!hub || (hub->raceStarted() && !hub->raceDecided())) && !engine::dialogShown(world());
}

void TriggerControler::onTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* body = other.attachedRigidbody();
    if (body && body->isKinematic()) fractureObject(other.gameObject());
}

}  // namespace game
