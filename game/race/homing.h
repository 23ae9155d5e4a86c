// A homing missile. With a target it turns toward it at no more than `rocketTurnSpeed` degrees
// per second and flies at 2 x `rocketSpeed` x `lag` units per second; without one it flies
// straight on at `drivespeed` x `lag`.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class Homing : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    float drivespeed = 40;
    float lag = 1;

    void start() override;
    void update() override;

    float turnSpeed() const { return turnSpeed_; }

    static void reflect(engine::TypeBuilder<Homing>& type);

private:
    // Set on the first frame. The launch timer is kept for tuning and nothing advances it, so the
    // missile keeps its first turn rate and no aim jitter.
    float turnSpeed_ = 50;
    float speed_ = 45;
    float aimJitter_ = 0;
    float sinceLaunch_ = 0;
};

// A uniformly random point inside the unit sphere.
engine::Vector3 randomInsideUnitSphere();

}  // namespace game
