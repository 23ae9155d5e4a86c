/*
 * Makes two moves per step, one forward and one for the fall, with the fall speed carried between
 * steps in velocity_.
 */
#include "game/race/charactercontroller.h"

#include "engine/core/world.h"

namespace game {

void charactercontroller::reflect(engine::TypeBuilder<charactercontroller>& type) {
    type.field("controller", &charactercontroller::controller)
        .field("groundedPlayer", &charactercontroller::groundedPlayer)
        .field("playerSpeed", &charactercontroller::playerSpeed)
        .field("gravityValue", &charactercontroller::gravityValue);
}

void charactercontroller::fixedUpdate() {
    engine::CharacterController* body = controller.get();
    if (!body) return;
    const float step = world().time().deltaTime();
    groundedPlayer = body->isGrounded();
    // Without this the fall speed would keep growing while standing, and the walker would plunge
    // on leaving a ledge. Gravity is added afterwards, so at a 0.02 s step a grounded walker is
    // still pressed down at about 0.2.
    if (groundedPlayer && velocity_.y < 0) velocity_.y = 0;
    body->move(transform().forward() * step * playerSpeed);
    velocity_.y += gravityValue * step;
    body->move(velocity_ * step);
}

}  // namespace game
