// A rival racer, one object per form and lane; exactly one per lane is switched on. It drives
// along its forward axis; sections set its speed and change its form after a delay.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/race/racer_drive.h"
#include "game/race/vehicle_type.h"

namespace game {

class AiController : public engine::Component {
public:
    game::VehicleType VehicleType = game::VehicleType::Car;
    bool Ismove = false;
    float speed = 0;
    float Backupspeed = 0;
    int AiLane = 1;
    bool Falldawn = false;
    bool isup = false;
    bool isdwan = false;
    engine::Handle<engine::Animator> Aianimator;
    int AINumber = 0;  // which HUD slider it drives: 1, 2, or none

    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

    bool sameTrack() const { return sameTrack_; }
    // Set-up, with the form switched off: the form starts its race as the scene built it, still,
    // kinematic, neither climbing nor sinking, its animator back where it woke. A form keeps these
    // from its last race otherwise, and a race set up in place would go another way than the same
    // race in a fresh scene.
    void standForRace();

    static void reflect(engine::TypeBuilder<AiController>& type);

private:
    void touchSection(class VehicleArea_Manger& section);

    engine::Rigidbody* body_ = nullptr;
    engine::Collider* collider_ = nullptr;
    SeamCrossing seams_;
    bool sameTrack_ = true;
    float climbBaseHeight_ = 0;  // the height the aeroplane climbs from and sinks back to
};

}  // namespace game
