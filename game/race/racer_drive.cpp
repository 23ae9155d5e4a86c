/*
 * Turns a racer's state into a body velocity for one physics step and measures how near it is to
 * the finish, keeping no state of its own.
 */
#include "game/race/racer_drive.h"

#include "engine/core/transform.h"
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
