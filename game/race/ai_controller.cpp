/*
 * Moves a rival along the track and reacts to what it touches. Each physics step drives the body,
 * reports progress to the HUD and applies any climb or descent; the collision and trigger
 * callbacks change the state that the next step reads, namely Ismove, Falldawn, speed and the
 * climb flags. Sections decide through sameTrack_ whether the current form runs at full speed or
 * at the wrong-form speed.
 */
#include "game/race/ai_controller.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/race/catalogue_speed.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/physics_layers.h"
#include "game/race/play_state.h"
#include "game/race/player_controller.h"
#include "game/race/race_level.h"
#include "game/race/racer_drive.h"
#include "game/race/racer_track.h"
#include "game/race/vehicle_area_manger.h"

namespace game {

void AiController::reflect(engine::TypeBuilder<AiController>& type) {
    type.field("VehicleType", &AiController::VehicleType)
        .field("Ismove", &AiController::Ismove)
        .field("speed", &AiController::speed)
        .field("Backupspeed", &AiController::Backupspeed)
        .field("AiLane", &AiController::AiLane)
        .field("Falldawn", &AiController::Falldawn)
        .field("isup", &AiController::isup)
        .field("isdwan", &AiController::isdwan)
        .field("Aianimator", &AiController::Aianimator)
        .field("AINumber", &AiController::AINumber);
}

void AiController::awake() {
    if (!Aianimator) Aianimator = gameObject().getComponentInChildren<engine::Animator>();
}

void AiController::onEnable() {
    // Only with a level catalogue are the speeds and the section verdict set anew on each
    // activation; start() sets the speeds in either case.
    if (LevelCatalogue::current()) {
        sameTrack_ = true;
        speed = Backupspeed = rivalSpeedOf(VehicleType, speed);
    }
    // The rival counts as falling again after each activation, until its first road contact clears
    // the flag. Seam records from its previous place are dropped with it.
    Falldawn = true;
    seams_.reset();
}

// Leaves Falldawn and the seam records alone, because onEnable resets both when the form is
// switched on afterwards.
void AiController::standForRace() {
    standStill(gameObject());
    isup = isdwan = false;
    climbBaseHeight_ = 0;
    if (engine::Animator* animator = Aianimator.get()) animator->rewind();
}

void AiController::start() {
    body_ = gameObject().getComponent<engine::Rigidbody>();
    collider_ = gameObject().getComponent<engine::Collider>();
    speed = Backupspeed = rivalSpeedOf(VehicleType, speed);
}

void AiController::fixedUpdate() {
    const float step = world().time().deltaTime();
    // Progress is reported only when driveRacer returns true and a distance to the finish can be
    // given; otherwise the slider keeps its last value. A rival numbered neither 1 nor 2 drives no
    // slider.
    if (body_ && driveRacer(*body_, transform(), Ismove, Falldawn, VehicleType, speed, step)) {
        if (auto progress = progressToFinish(transform())) {
            if (AINumber == 1)
                setProgress(&HudMenuManager::AI1Position, *progress);
            else if (AINumber == 2)
                setProgress(&HudMenuManager::AI2Position, *progress);
        }
    }
    // Outside the check above, so a climb or descent goes on even in a step where driveRacer
    // returns false.
    climbOrDescend(transform(), isup, isdwan, climbBaseHeight_, kRivalRole);
}

void AiController::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->compareTag("FinshLine")) {
        Ismove = false;
        // The flag is read at the moment of contact, so the player's result has to be settled by
        // then: a rival arriving after the player's win plays Fail, otherwise Win.
        playState(Aianimator.get(), MConstants::isPlayerWin ? "Fail" : "Win");
    }
    if (other->layer() == kRoadLayer) {
        if (Falldawn) Falldawn = false;
        seams_.touch(transform(), collider_, collision);
    }
    if (auto* section = other->getComponent<VehicleArea_Manger>()) touchSection(*section);
}

// Only the seams: a rival's fall ends on its first touch of the ground and stays ended.
void AiController::onCollisionStay(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->layer() == kRoadLayer)
        seams_.touch(transform(), collider_, collision);
}

// Passes the previous verdict in and stores the new one. On a refusal, Backupspeed keeps the
// form's full speed while speed drops to the wrong-form value; knocking over a shooter copies
// Backupspeed back into speed, so it must be set here too.
void AiController::touchSection(VehicleArea_Manger& section) {
    // A rival belongs only where its own form is listed; Defualt admits no rival.
    sameTrack_ = sectionAdmits(section, VehicleType, kRivalRole, sameTrack_);
    if (sameTrack_) {
        speed = playerSpeedOf(VehicleType, speed);
    } else {
        Backupspeed = playerSpeedOf(VehicleType, Backupspeed);
        speed = wrongFormSpeed(kRivalRole, VehicleType);
    }
    if (const char* state = sectionAnimation(VehicleType, section, sameTrack_)) playState(Aianimator.get(), state);
}

void AiController::onTriggerEnter(engine::Collider& other) {
    // The form is tested first, so other forms never reach enterAirVolume and their climb flags
    // stay as they are. The height is taken only when that call returns true, at the point where
    // the aeroplane enters.
    if (VehicleType == VehicleType::Airplan && enterAirVolume(other.gameObject(), isup, isdwan))
        climbBaseHeight_ = transform().position().y;
}

}  // namespace game
