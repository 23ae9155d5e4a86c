// A roadside shooter. Once its group wakes it fires "AiBullet"s from the pool at its racer (the
// player, or the rival of lane 2 or lane 1, in that order of preference) at one interval,
// drawn once between `Minfirerate` and `Maxfirrate` seconds. A racer that runs into it gets its
// full speed back and knocks it over like a rag doll: its limbs fly, are retired as debris
// 0.5 s later and the shooter is switched off 2 s after the hit.
#pragma once

#include <vector>

#include "engine/core/reflection.h"
#include "engine/physics/rigidbody.h"

namespace game {

class AiCharacterController : public engine::Component {
public:
    std::vector<engine::Handle<engine::Rigidbody>> Rigidbodies;
    engine::Handle<engine::GameObject> Origin;  // the muzzle
    float Minfirerate = 1;
    float Maxfirrate = 2;
    float nextFire = 0;
    bool ishooting = false;
    engine::Handle<engine::Rigidbody> HitPoint;
    bool isplayerAi = false;
    bool Islane1Ai = false;
    bool isLane2Ai = false;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void changelayer();
    void Disable();

    float interval() const { return fireInterval_; }
    bool knockedOver() const { return knockedOver_; }

    static void reflect(engine::TypeBuilder<AiCharacterController>& type);

private:
    engine::GameObject* target() const;

    float fireInterval_ = 0;
    engine::Handle<engine::Rigidbody> rootBody_;
    bool knockedOver_ = false;
};

// The pool's template name of the shooters' bullet.
inline constexpr const char* kBulletTemplate = "AiBullet";

}  // namespace game
