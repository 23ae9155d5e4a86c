#include "game/race/racer_drive.h"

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
    body.setVelocity(racer.forward() * speed * stepSeconds);
    return true;
}

namespace {
// Far above a racer's resting sink into the ground (tens of micrometres) and far below anything on
// the track meant to stop a racer.
constexpr float kSeamLip = 0.01f;
// Past the seam by more than the lip: the next step's box test then finds more overlap across the
// face than down into the ground, and reports the next section's top instead.
constexpr float kSeamStep = 2 * kSeamLip;
}  // namespace

void rideOverSeam(engine::Transform& racer, const engine::Collider* own, const engine::Collision& ground) {
    if (!own || !ground.collider) return;
    const float lip = ground.collider->bounds().max().y - own->bounds().min().y;
    if (lip < 0 || lip > kSeamLip) return;
    const engine::Vector3 forward = racer.forward();
    for (const engine::ContactPoint& contact : ground.contacts)
        if (engine::Vector3::dot(contact.normal, forward) < -0.7f) {
            racer.setPosition(racer.position() + forward * kSeamStep);
            return;
        }
}

std::optional<float> progressToFinish(const engine::Transform& racer) {
    RaceLevel* level = currentLevel();
    engine::GameObject* finish = level ? level->finishPoint() : nullptr;
    if (MConstants::isPlayerWin || !finish || level->trackLength() <= 0) return std::nullopt;
    float distance = (racer.position() - finish->transform().position()).length();
    return 1 - distance / level->trackLength();
}

}  // namespace game
