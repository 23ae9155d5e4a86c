/*
 * Reacts to a collision with the player's racer by switching off its controller and then changing
 * its body.
 */
#include "game/race/rigitbodytest.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/race/player_controller.h"

namespace game {
namespace {
constexpr float kSinkRate = -20;  // x the step's duration: -0.4 units per second at 0.02 s
constexpr float kTrappedMass = 10000;
}  // namespace

void rigitbodytest::reflect(engine::TypeBuilder<rigitbodytest>&) {}

void rigitbodytest::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    auto* player = other ? other->getComponent<PlayerController>() : nullptr;
    if (!player) return;
    // Comes before the body is changed, because a running fixedUpdate would overwrite the sinking
    // velocity on its next step.
    player->setEnabled(false);
    auto* body = other->getComponent<engine::Rigidbody>();
    if (!body) return;
    body->setVelocity(engine::Vector3::up() * kSinkRate * world().time().deltaTime());
    // Lifts every position and rotation lock, leaving the body free to tip over.
    body->setConstraints(engine::RigidbodyConstraints::None);
    body->setMass(kTrappedMass);
}

}  // namespace game
