#include "game/race/player_controller.h"

#include "engine/audio/source/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/race/catalogue_speed.h"
#include "game/race/game_manager.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/racer_drive.h"
#include "game/race/vehicle_area_manger.h"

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
float PlayerController::catalogueSpeed() const {
    const SCPlayerDataContainer* entry = catalogueEntry(VehicleType);
    return entry ? entry->Speed : speed;
}

void PlayerController::onEnable() {
    issametrack = true;
    if (rb) rb->setVelocity({});
    speed = catalogueSpeed();
    Falldawn = true;
}

void PlayerController::start() {
    rb = gameObject().getComponent<engine::Rigidbody>();
    Backupspeed = speed;
}

void PlayerController::fixedUpdate() {
    const float step = world().time().deltaTime();
    if (rb && driveRacer(*rb, transform(), Ismove, Falldawn, VehicleType, speed, step)) {
        maxspeed = rb->velocity();
        if (auto progress = progressToFinish(transform())) setProgress(&HudMenuManager::UserPosition, *progress);
    }
    // The climb and descent move the current player form, whichever form's volume set them.
    PlayerController* current = MConstants::CurrentSelectedPlayer.get();
    if (!current) return;
    engine::Transform& body = current->transform();
    engine::Vector3 at = body.position();
    if (isup && at.y < Airplanepostion.y + 3) body.setPosition({at.x, at.y + 0.05f, at.z});
    at = body.position();
    if (isdwan && at.y > Airplanepostion.y) body.setPosition({at.x, at.y - 0.07f, at.z});
}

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
    if (other->layer() == kGroundLayer && Falldawn) Falldawn = false;
    if (auto* section = other->getComponent<VehicleArea_Manger>()) touchSection(*section);
}

void PlayerController::touchSection(VehicleArea_Manger& section) {
    for (game::VehicleType accepted : section.AreaType.get()) {
        if (accepted == VehicleType::Defualt || accepted == VehicleType) {
            issametrack = true;
            break;
        }
        issametrack = false;
    }
    PlayerController* current = MConstants::CurrentSelectedPlayer.get();
    engine::Animator* currentAnimator = current ? current->Playranimator.get() : nullptr;
    if (!issametrack) {
        Backupspeed = catalogueSpeed();
        switch (VehicleType) {
            case VehicleType::Airplan: speed = 400; break;
            case VehicleType::Bike:
                speed = 150;
                playState(currentAnimator, "Run");
                break;
            case VehicleType::Boat:
                speed = 80;
                playState(currentAnimator, "Walk");
                break;
            default: speed = 150; break;
        }
        return;
    }
    if ((section.IsbikeTrack || section.isSnowTrack) && section.PreviousTrack) section.sharePreviousTrack();
    speed = catalogueSpeed();
    if (current && current->VehicleType == VehicleType::Boat) {
        playState(currentAnimator, "Run");
        if (auto* sound = current->gameObject().getComponent<engine::AudioSource>()) sound->Play();
    }
    if (VehicleType == VehicleType::Bike) playState(currentAnimator, section.IsbikeTrack ? "Slide" : "Run");
}

void PlayerController::onCollisionStay(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->layer() == kGroundLayer && Falldawn) Falldawn = false;
}

void PlayerController::onCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->layer() == kGroundLayer && !Falldawn) Falldawn = true;
}

void PlayerController::onTriggerEnter(engine::Collider& other) {
    if (VehicleType != VehicleType::Airplan) return;
    engine::GameObject& volume = other.gameObject();
    if (volume.compareTag("Isup")) {
        isup = true;
        isdwan = false;
        Airplanepostion.y = transform().position().y;
        speed = catalogueSpeed();
    } else if (volume.compareTag("IsDwan")) {
        isup = false;
        isdwan = true;
    }
}

}  // namespace game
