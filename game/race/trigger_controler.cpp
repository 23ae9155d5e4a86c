#include "game/race/trigger_controler.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/input_state.h"
#include "game/race/fracture_link.h"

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
    if (engine::Input::getKeyDown(engine::Key::Space)) FireMissile();
}

void TriggerControler::onTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* body = other.attachedRigidbody();
    if (body && body->isKinematic()) fractureObject(other.gameObject());
}

}  // namespace game
