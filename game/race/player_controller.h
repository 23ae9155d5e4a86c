// The player's racer, one object per form; exactly one is switched on at a time. It never
// steers: it drives along its own forward axis at a speed set by the section it last touched.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/race/racer_drive.h"
#include "game/race/vehicle_type.h"

namespace game {

class PlayerController : public engine::Component {
public:
    game::VehicleType VehicleType = game::VehicleType::Car;
    bool Ismove = false;
    float speed = 0;
    engine::Vector3 maxspeed{};
    engine::Vector3 TargetOffset{};
    float Backupspeed = 0;
    engine::Handle<engine::GameObject> Camtarget;
    bool Falldawn = false;
    bool isup = false;
    bool isdwan = false;
    engine::Handle<engine::GameObject> FailScreenModel;
    engine::Handle<engine::Animator> Playranimator;

    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

    bool sameTrack() const { return sameTrack_; }
    // Set-up, with the form switched off: the form starts its race as the scene built it, still,
    // kinematic, neither climbing nor sinking, its animator back where it woke. A form keeps these
    // from its last race otherwise, and a race set up in place would go another way than the same
    // race in a fresh scene.
    void standForRace();

    static void reflect(engine::TypeBuilder<PlayerController>& type);

private:
    void touchSection(class VehicleArea_Manger& section);
    float catalogueSpeed() const;

    engine::Rigidbody* body_ = nullptr;
    engine::Collider* collider_ = nullptr;
    SeamCrossing seams_;
    bool sameTrack_ = true;
    float climbBaseHeight_ = 0;  // the height the aeroplane climbs from and sinks back to
};

}  // namespace game
