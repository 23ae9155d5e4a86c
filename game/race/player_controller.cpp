/*
 * Drives one form of the player's racer: contacts and triggers change flags and the speed, and the
 * next physics step turns them into a velocity. Road contacts switch between falling and driving,
 * a section sets the speed by whether it wants this form, and the finish line stops the racer.
 * Animations play on the form in MConstants::CurrentSelectedPlayer, which need not be the object
 * that was touched.
 */
#include "game/race/player_controller.h"

#include "engine/audio/source/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/race/catalogue_speed.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/physics_layers.h"
#include "game/race/play_state.h"
#include "game/race/racer_drive.h"
#include "game/race/racer_track.h"
#include "game/race/vehicle_area_manger.h"
#include "game/shared/shown.h"

namespace game {

void PlayerController::reflect(engine::TypeBuilder<PlayerController>& type) {
    type.field("VehicleType", &PlayerController::VehicleType)
        .field("Ismove", &PlayerController::Ismove)
        .field("speed", &PlayerController::speed)
        .field("TargetOffset", &PlayerController::TargetOffset)
        .field("Backupspeed", &PlayerController::Backupspeed)
        .field("Camtarget", &PlayerController::Camtarget)
        .field("Falldawn", &PlayerController::Falldawn)
        .field("isup", &PlayerController::isup)
        .field("isdwan", &PlayerController::isdwan)
        .field("FailScreenModel", &PlayerController::FailScreenModel)
        .field("Playranimator", &PlayerController::Playranimator);
}
float PlayerController::catalogueSpeed() const { return playerSpeedOf(VehicleType, speed); }

// A form switched on counts as off the ground until a road contact clears Falldawn. body_ is null
// until start has run, hence the check.
void PlayerController::onEnable() {
    sameTrack_ = true;
    if (body_) body_->setVelocity({});
    speed = catalogueSpeed();
    Falldawn = true;
    seams_.reset();
}

// standStill looks the body up on the object itself, so this also works before start has filled
// body_.
void PlayerController::standForRace() {
    standStill(gameObject());
    isup = isdwan = false;
    climbBaseHeight_ = 0;
    if (engine::Animator* animator = Playranimator.get()) animator->rewind();
}

void PlayerController::start() {
    body_ = gameObject().getComponent<engine::Rigidbody>();
    collider_ = gameObject().getComponent<engine::Collider>();
    Backupspeed = speed;
}

void PlayerController::fixedUpdate() {
    const float step = world().time().deltaTime();
    // True only for a step driven forward, so a standing or falling racer reports no progress.
    // Speed 400 with a step of 0.02 s gives 8 units per second; 250 from the finish of a 1000 long
    // track, progress is 1 - 250 / 1000 = 0.75.
    if (body_ && driveRacer(*body_, transform(), Ismove, Falldawn, VehicleType, speed, step)) {
        maxspeed = body_->velocity();
        if (auto progress = progressToFinish(transform())) setProgress(&HudMenuManager::UserPosition, *progress);
    }
    // The climb and descent move the current player form, whichever form's volume set them.
    if (PlayerController* current = MConstants::CurrentSelectedPlayer.get())
        climbOrDescend(current->transform(), isup, isdwan, climbBaseHeight_, kPlayerRole);
}

// isPlayerWin must be settled before the racer touches the line, since it picks the result shown
// here. The tests are not exclusive: one object can be finish line, road and section at once.
void PlayerController::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->compareTag("FinshLine")) {
        Ismove = false;
        PlayerController* current = MConstants::CurrentSelectedPlayer.get();
        engine::Animator* animator = current ? current->Playranimator.get() : nullptr;
        if (MConstants::isPlayerWin) {
            if (FailScreenModel) FailScreenModel->setActive(false);
            if (engine::GameObject* flag = firstChild(*other)) flag->setActive(true);
            playState(animator, "Win");
        } else {
            if (FailScreenModel) FailScreenModel->setActive(true);
            playState(animator, "Fail");
        }
    }
    if (other->layer() == kRoadLayer) {
        if (Falldawn) Falldawn = false;
        seams_.touch(transform(), collider_, collision);
    }
    if (auto* section = other->getComponent<VehicleArea_Manger>()) touchSection(*section);
}

// sameTrack_ is both input and result, so after a section in the wrong form, one that lists no
// form keeps the racer at its crawl.
void PlayerController::touchSection(VehicleArea_Manger& section) {
    sameTrack_ = sectionAdmits(section, VehicleType, kPlayerRole, sameTrack_);
    PlayerController* current = MConstants::CurrentSelectedPlayer.get();
    engine::Animator* currentAnimator = current ? current->Playranimator.get() : nullptr;
    if (!sameTrack_) {
        Backupspeed = catalogueSpeed();
        speed = wrongFormSpeed(kPlayerRole, VehicleType);
        if (const char* state = sectionAnimation(VehicleType, section, false)) playState(currentAnimator, state);
        return;
    }
    if ((section.IsbikeTrack || section.isSnowTrack) && section.PreviousTrack) section.sharePreviousTrack();
    speed = catalogueSpeed();
    if (current && current->VehicleType == VehicleType::Boat) {
        playState(currentAnimator, "Run");
        if (auto* sound = current->gameObject().getComponent<engine::AudioSource>()) sound->Play();
    }
    if (VehicleType == VehicleType::Bike) playState(currentAnimator, sectionAnimation(VehicleType, section, true));
}

// Leaving one section sets Falldawn even while the next one carries the racer; this contact clears
// it again.
void PlayerController::onCollisionStay(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != kRoadLayer) return;
    if (Falldawn) Falldawn = false;
    seams_.touch(transform(), collider_, collision);
}

void PlayerController::onCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->layer() == kRoadLayer && !Falldawn) Falldawn = true;
}

// The form is tested first, so other forms passing through leave isup and isdwan alone. Only a
// climb records the height: entered at y = 2, it rises to at most 5 and a later descent ends at 2.
void PlayerController::onTriggerEnter(engine::Collider& other) {
    if (VehicleType != VehicleType::Airplan || !enterAirVolume(other.gameObject(), isup, isdwan)) return;
    climbBaseHeight_ = transform().position().y;
    speed = catalogueSpeed();
}

}  // namespace game
