/*
 * Moves the camera toward a point given in the followed object's own space. TargetReset takes the
 * target and offset from a racer, lateUpdate shifts that offset with speed and smooths toward the
 * resulting point, and placeAtTarget jumps there directly. They share offset_, whose z moves
 * between its reset value and the limit in tempoffset.z.
 */
#include "game/race/player_camera.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"

namespace game {

void Playercamera::reflect(engine::TypeBuilder<Playercamera>& type) {
    type.field("target", &Playercamera::target)
        .field("smoothTime", &Playercamera::smoothTime)
        .field("tempoffset", &Playercamera::tempoffset)
        .operation("TargetReset", &Playercamera::TargetReset);
}
engine::Vector3 smoothDamp(engine::Vector3 current, engine::Vector3 goal, engine::Vector3& velocity, float smoothTime,
                           float deltaTime) {
    // The floor keeps the division below from meeting zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vector3 change = current - goal;
    const engine::Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    engine::Vector3 result = goal + (change + temp) * decay;
    // Never overshoot the goal.
    if (engine::Vector3::dot(goal - current, result - goal) > 0) {
        // The result is set first, so the difference below is zero and the spring comes to rest on
        // the goal.
        result = goal;
        velocity = deltaTime > 0 ? (result - goal) / deltaTime : engine::Vector3{};
    }
    return result;
}

void Playercamera::awake() { tempoffset.z = offset_.z - 5; }

void Playercamera::TargetReset(PlayerController* racer) {
    if (!racer) return;
    target = racer->Camtarget;
    offset_ = racer->TargetOffset;
    // The pull-back limit: an offset z of -8 gives -13. It must be set together with offset_,
    // since lateUpdate measures both ends of the range from it.
    tempoffset.z = offset_.z - 5;
}

void Playercamera::placeAtTarget() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    transform().setPosition(followed->transform().transformPoint(offset_));
    velocity_ = {};
}

void Playercamera::lateUpdate() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    const float frame = world().time().deltaTime();
    PlayerController* current = MConstants::CurrentSelectedPlayer.get();
    if (current && current->VehicleType != VehicleType::Boat) {
        auto* body = followed->getComponentInParent<engine::Rigidbody>();
        float vz = body ? body->velocity().z : 0;
        // Above 0.1 the camera backs away at 1 unit per second until the limit; below it, it
        // returns at 1.5 until offset_.z is 5 above the limit, its reset value. From -8 to -13
        // takes about 5 seconds, the way back about 3.3. The check precedes the step, so either
        // end can be passed by up to one frame's move.
        if (vz > 0.1f && offset_.z > tempoffset.z)
            offset_.z -= frame;
        else if (vz < 0.1f && tempoffset.z > offset_.z - 5)
            offset_.z += 1.5f * frame;
    }
    engine::Vector3 desired = followed->transform().transformPoint(offset_);
    transform().setPosition(smoothDamp(transform().position(), desired, velocity_, smoothTime, frame));
}

}  // namespace game
