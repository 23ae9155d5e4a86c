// The movement every racer shares, player or rival: each physics step a moving racer's body
// takes its forward axis x speed x the step's duration (straight down along its own up axis while
// it is off the ground, unless it flies); a racer that is not moving is kinematic, so it stays put.
#pragma once

#include <optional>

#include "game/race/vehicle_type.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace engine

namespace game {

// Sets the body's velocity for this step; true when the racer drove forward (and so made progress).
bool driveRacer(engine::Rigidbody& body, const engine::Transform& racer, bool moving, bool falling, VehicleType form,
                float speed, float stepSeconds);

// The track is a chain of section boxes laid end to end with their tops flush, and a racer's box
// rests a hair (tens of micrometres) into the section under it. A racer whose front arrives exactly
// on the seam overlaps the next section less across the seam than down into the ground, so the box
// test reports the next section's front face: a wall that takes all of the racer's forward
// velocity, step after step, for good. A face that stands no higher than a seam's lip above the
// racer's base and faces its driving is such a seam: the racer is set a little past it, as a
// wheel rolls over a joint. `ground`
// is the contact with a drivable-surface collider; `own` is the racer's collider (none: nothing to do).
void rideOverSeam(engine::Transform& racer, const engine::Collider* own, const engine::Collision& ground);

// How much of the current level's start-to-finish distance lies behind the racer (1 - straight-line
// distance to the finish / total distance); nothing once the player has won or without a measured level.
std::optional<float> progressToFinish(const engine::Transform& racer);

}  // namespace game
