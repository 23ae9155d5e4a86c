// The movement every racer shares, player or rival: each physics step a moving racer's body
// takes its forward axis x speed x the step's duration (straight down along its own up axis while
// it is off the ground, unless it flies); a racer that is not moving is kinematic, so it stays put.
#pragma once

#include <optional>

#include "game/race/vehicle_type.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

// Sets the body's velocity for this step; true when the racer drove forward (and so made progress).
bool driveRacer(engine::Rigidbody& body, const engine::Transform& racer, bool moving, bool falling, VehicleType form,
                float speed, float stepSeconds);

// How much of the current level's start-to-finish distance lies behind the racer (1 - straight-line
// distance to the finish / total distance); nothing once the player has won or without a measured level.
std::optional<float> progressToFinish(const engine::Transform& racer);

}  // namespace game
