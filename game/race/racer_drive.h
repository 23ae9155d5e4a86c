// The movement every racer shares, player or rival: each physics step a moving racer's body
// takes its forward axis x speed x the step's duration (straight down along its own up axis while
// it is off the ground, unless it flies); a racer that is not moving is kinematic, so it stays put.
#pragma once

#include <optional>

#include "game/race/vehicle_type.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace engine

namespace game {

// Sets the body's velocity for this step; true when the racer drove forward (and so made progress).
bool driveRacer(engine::Rigidbody& body, const engine::Transform& racer, bool moving, bool falling, VehicleType form,
                float speed, float stepSeconds);

// A racer form's body as the scene builds it: kinematic, with no velocity.
void standStill(engine::GameObject& form);

// The track is a chain of section boxes laid end to end with their tops flush. A racer whose box
// sits lower than the top of the section under it (a hair once it rests, up to a whole step's fall
// after a bump lifted it) meets the next section's front face at the seam, and the box test reports
// that face: a wall that takes all of the racer's forward velocity, step after step, for good.
// `SeamCrossing` remembers the top of the ground the racer rides on; a drivable-surface face that
// opposes the racer's driving and stands no higher than that top is a seam, and the racer is set on
// top of it, a little past the joint, as a wheel rolls over one. A face that stands higher is a
// wall and holds the racer.
class SeamCrossing {
public:
    // Every contact with a drivable-surface collider; `own` is the racer's collider (none: nothing
    // to do).
    void touch(engine::Transform& racer, const engine::Collider* own, const engine::Collision& ground);
    // A form switched on rides nothing yet.
    void reset() { rideTop_.reset(); }

private:
    std::optional<float> rideTop_;  // the top of the ground last touched from above
};

// How much of the current level's start-to-finish distance lies behind the racer (1 - straight-line
// distance to the finish / total distance); nothing once the player has won or without a measured level.
std::optional<float> progressToFinish(const engine::Transform& racer);

}  // namespace game
