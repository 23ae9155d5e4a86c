/*
 * Applies an attracting force to fracture pieces inside a trigger volume. Entering releases a
 * piece from its building and puts its body into pulledBodies_; each physics step then pushes
 * pullOn's result into the bodies that still exist, until they leave or the component is switched
 * off.
 */
#include "game/powerups/tor_gravity.h"

#include "engine/core/game_object.h"
#include "game/powerups/fracture_controoler.h"

namespace game {

void TorGravity::reflect(engine::TypeBuilder<TorGravity>& type) {
    type.field("ForceGN", &TorGravity::ForceGN).field("BodyKf", &TorGravity::BodyKf);
}

void TorGravity::start() { body_ = gameObject().getComponent<engine::Rigidbody>(); }
void TorGravity::onEnable() { pulledBodies_.clear(); }
void TorGravity::onDisable() { pulledBodies_.clear(); }

void TorGravity::onTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body || !other.gameObject().getComponent<FractureControoler>()) return;
    releaseIntoPull(*body, other.gameObject());
    pullSetAdd(pulledBodies_, *body);
}

void TorGravity::onTriggerExit(engine::Collider& other) {
    if (engine::Rigidbody* body = other.attachedRigidbody()) pullSetRemove(pulledBodies_, *body);
}

engine::Vector3 TorGravity::pullOn(float mass, engine::Vector3 offset) const {
    const float squared = offset.lengthSquared();
    if (squared == 0) return {};  // at the centre: no direction to pull in
    // An attractor without a body counts as mass 1.
    const float ownMass = body_ ? body_->mass() : 1.0f;
    // With ForceGN 10, BodyKf 1, masses 3 and 1 and an offset 2 long, the factor is 10 * 2 / 4 = 5
    // and the force is 10.
    return offset * (ForceGN * (mass - ownMass) / squared * BodyKf);
}

void TorGravity::fixedUpdate() {
    const engine::Vector3 centre = transform().position();
    for (const auto& handle : pulledBodies_)
        if (engine::Rigidbody* body = handle.get())
            body->addForce(pullOn(body->mass(), centre - body->transform().position()), engine::ForceMode::Force);
}

}  // namespace game
