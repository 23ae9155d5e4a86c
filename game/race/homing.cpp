/*
 * Steers a missile once per frame: update() aims at the target, turns the heading toward it by a
 * capped angle, then moves forward. The turn comes before the move, so each step already flies the
 * corrected heading. Without a live target the heading stays as it is and only the slower cruise
 * speed applies.
 */
#include "game/race/homing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace game {
namespace {
constexpr float kShortestDirection = 0.00001f;
constexpr float kSameRotationDot = 0.999999f;
}  // namespace

void Homing::reflect(engine::TypeBuilder<Homing>& type) {
    type.field("target", &Homing::target).field("drivespeed", &Homing::drivespeed).field("lag", &Homing::lag);
}

engine::Vector3 randomInsideUnitSphere() {
    auto& random = engine::Random::global();
    // Points drawn in the surrounding cube are thrown away until one falls inside the sphere,
    // which keeps the spread uniform; about half the draws pass.
    for (;;) {
        engine::Vector3 p{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
        if (p.lengthSquared() <= 1) return p;
    }
}

void Homing::start() {
    turnSpeed_ = 50;
    speed_ = 45;
    aimJitter_ = 0;
    sinceLaunch_ = 0;
}

void Homing::update() {
    engine::Transform& self = transform();
    const float step = world().time().deltaTime();
    engine::GameObject* aimedAt = target.get();
    if (!aimedAt) {
        self.translate(engine::Vector3::forward() * (drivespeed * lag * step));
        return;
    }
    engine::Vector3 aim = aimedAt->transform().position() + randomInsideUnitSphere() * aimJitter_;
    engine::Vector3 direction = aim - self.position();
    const float length = direction.length();
    direction = length > kShortestDirection ? direction / length : engine::Vector3::zero();
    if (direction.lengthSquared() > 0) {
        // Nothing to look along when the missile sits on its aim point: it keeps its heading.
        engine::Quaternion current = self.rotation();
        engine::Quaternion desired = engine::Quaternion::lookRotation(direction);
        const float angle = engine::Quaternion::angle(current, desired);
        const float turn = turnSpeed_ * step;
        // A zero angle must not reach the division below. Otherwise the slerp share is the allowed
        // turn over the remaining angle: 1 degree allowed with 20 to go gives 0.05, and the cap at
        // 1 prevents turning past the target.
        if (angle == 0 || std::fabs(engine::Quaternion::dot(current, desired)) > kSameRotationDot)
            self.setRotation(desired);
        else
            self.setRotation(engine::Quaternion::slerp(current, desired, std::min(1.0f, turn / angle)));
    }
    // With the starting values this is 2 x 45 x 1 = 90 units per second.
    self.translate(engine::Vector3::forward() * (2 * speed_ * lag * step));
}

}  // namespace game
