// A shooter's bullet, taken from the pool as "AiBullet". Each physics step it flies along its
// forward axis at `speed` x the step's duration; the pool takes it back 3 s after it was fired
// (that flight only) or at its first trigger contact, which slows a fast racer: the player by 200
// as a car and 150 in other forms, a rival by 400 as a car and 150 otherwise. Tanks, police vans
// and racers at 200 or less keep their speed.
#pragma once

#include "engine/core/reflection.h"
#include "engine/physics/rigidbody.h"
#include "game/race/vehicle_type.h"

namespace game {

class BasicMovement : public engine::Component {
public:
    float speed = 5000;

    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<BasicMovement>& type);

    // What a bullet takes off a racer's speed (0 when it keeps its speed).
    static float playerSlowdown(VehicleType form, float speed);
    static float rivalSlowdown(VehicleType form, float speed);

private:
    void returnToPool();

    engine::Rigidbody* body_ = nullptr;
    bool returned_ = false;
};

// How long a fired bullet flies before the pool takes it back.
inline constexpr float kBulletLifetime = 3;

}  // namespace game
