/*
 * Sorts the fracture pieces that enter a trigger into removed and captured ones, and moves the
 * captured ones each physics step. The trigger callbacks fill and empty pulledBodies_; fixedUpdate
 * goes through it, adding the force from pullOn and then turning each piece about the target's
 * axis. Enabling and disabling both empty the set, while the catch count runs on.
 */
#include "game/powerups/tornado_gravity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/powerups/fracture_controoler.h"
#include "game/powerups/pull_set.h"

namespace game {
namespace {
// Below this distance a captured piece is at the funnel's centre and feels no pull.
constexpr float kCentre = 0.00001f;
constexpr float kOrbitDegreesPerUnit = 10;
}  // namespace

void TornadoGravity::reflect(engine::TypeBuilder<TornadoGravity>& type) {
    type.field("targetTransform", &TornadoGravity::targetTransform)
        .field("ForceG", &TornadoGravity::ForceG)
        .field("BodyKoeff", &TornadoGravity::BodyKoeff)
        .field("OrbitSpeed", &TornadoGravity::OrbitSpeed);
}

void TornadoGravity::start() { body_ = gameObject().getComponent<engine::Rigidbody>(); }
void TornadoGravity::onEnable() { pulledBodies_.clear(); }
void TornadoGravity::onDisable() { pulledBodies_.clear(); }

bool TornadoGravity::captures(const engine::Rigidbody& body) const { return pullSetHas(pulledBodies_, body); }

void TornadoGravity::onTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* body = other.attachedRigidbody();
    auto* piece = other.gameObject().getComponent<FractureControoler>();
    if (!body || !piece) return;
    piece->OnFractureObject();
    // The count before this piece decides: at 0 it is removed, at 1 captured, at 2 removed again.
    // A piece that leaves and re-enters is counted anew.
    if (piecesCaught_ % 2 == 1) {
        releaseIntoPull(*body, other.gameObject());
        pullSetAdd(pulledBodies_, *body);
    } else {
        other.gameObject().setActive(false);
    }
    ++piecesCaught_;
}

void TornadoGravity::onTriggerExit(engine::Collider& other) {
    if (engine::Rigidbody* body = other.attachedRigidbody()) pullSetRemove(pulledBodies_, *body);
}

// A funnel without a body counts as mass 1. With ForceG 10, mass 2, funnel mass 3, BodyKoeff 1 and
// a distance of 2, the force is 10 x 2 x 3 / 4 = 15. It grows with the piece's mass, so light and
// heavy pieces accelerate alike.
engine::Vector3 TornadoGravity::pullOn(float mass, engine::Vector3 offset) const {
    const float r = offset.length();
    if (r <= kCentre) return {};
    const float funnelMass = body_ ? body_->mass() : 1.0f;
    const float force = ForceG * mass * funnelMass / (r * r);
    return offset / r * (force * BodyKoeff);
}

void TornadoGravity::fixedUpdate() {
    const engine::Vector3 centre = transform().position();
    const float degrees = OrbitSpeed * kOrbitDegreesPerUnit * world().time().fixedDeltaTime();
    engine::GameObject* axis = targetTransform.get();
    for (const auto& handle : pulledBodies_) {
        engine::Rigidbody* body = handle.get();
        // A piece destroyed while captured leaves an empty handle, which stays in the set until
        // the next exit or clear.
        if (!body) continue;
        body->addForce(pullOn(body->mass(), centre - body->transform().position()), engine::ForceMode::Force);
        if (axis) body->transform().rotateAround(axis->transform().position(), {0, -1, 0}, degrees);
    }
}

}  // namespace game
