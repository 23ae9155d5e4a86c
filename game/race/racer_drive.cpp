#include "game/race/racer_drive.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/race/m_constants.h"
#include "game/race/race_level.h"

namespace game {

bool driveRacer(engine::Rigidbody& body, const engine::Transform& racer, bool moving, bool falling, VehicleType form,
                float speed, float stepSeconds) {
    if (!moving) {
        body.setKinematic(true);
        return false;
    }
    if (body.isKinematic()) body.setKinematic(false);
    if (falling && form != VehicleType::Airplan) {
        body.setVelocity(-racer.up() * speed * stepSeconds);
        return false;
    }
    // With speed 400 and a step of 0.02 s the body moves at 8 units per second.
    body.setVelocity(racer.forward() * speed * stepSeconds);
    return true;
}

void standStill(engine::GameObject& form) {
    auto* body = form.getComponent<engine::Rigidbody>();
    if (!body) return;
    body->setKinematic(true);
    body->setVelocity({});
    body->setAngularVelocity({});
}

namespace {
// How much higher than the ground ridden on a face may stand and still be a seam (two section tops
// that should be flush but for rounding).
constexpr float kFlush = 0.01f;
// Past the joint by more than a descending aeroplane sinks in a step (0.08): the next step's box
// test then finds more overlap across the face than down into the ground, and reports the next
// section's top instead.
constexpr float kSeamStep = 0.1f;
}  // namespace

void SeamCrossing::touch(engine::Transform& racer, const engine::Collider* own, const engine::Collision& ground) {
    if (!own || !ground.collider) return;
    const float top = ground.collider->bounds().max().y;
    const engine::Vector3 forward = racer.forward();
    bool facesDriving = false;
    for (const engine::ContactPoint& contact : ground.contacts) {
        if (contact.normal.y > 0.7f) {
            rideTop_ = top;
            return;
        }
        if (engine::Vector3::dot(contact.normal, forward) < -0.7f) facesDriving = true;
    }
    if (!facesDriving || !rideTop_ || top > *rideTop_ + kFlush) return;
    engine::Vector3 past = racer.position() + forward * kSeamStep;
    past.y += std::max(0.0f, top - own->bounds().min().y);
    racer.setPosition(past);
}

std::optional<float> progressToFinish(const engine::Transform& racer) {
    RaceLevel* level = currentLevel();
    engine::GameObject* finish = level ? level->finishPoint() : nullptr;
    // The length test also guards the division below.
    if (MConstants::isPlayerWin || !finish || level->trackLength() <= 0) return std::nullopt;
    float distance = (racer.position() - finish->transform().position()).length();
    // With 25 of 100 units left this gives 0.75.
    return 1 - distance / level->trackLength();
}

}  // namespace game
