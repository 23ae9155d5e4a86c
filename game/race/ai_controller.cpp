#include "game/race/ai_controller.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/race/catalogue_speed.h"
#include "game/race/game_manager.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/race/race_level.h"
#include "game/race/racer_drive.h"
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
namespace {
// The rival's own catalogue speed, or its speed as it is when the record has no entry.
float rivalSpeed(game::VehicleType type, float current) {
    const SCPlayerDataContainer* entry = catalogueEntry(type);
    return entry ? entry->Aispeed : current;
}
float playerSpeed(game::VehicleType type, float current) {
    const SCPlayerDataContainer* entry = catalogueEntry(type);
    return entry ? entry->Speed : current;
}
}  // namespace

void AiController::awake() {
    if (!Aianimator) Aianimator = gameObject().getComponentInChildren<engine::Animator>();
}

void AiController::onEnable() {
    if (LevelCatalogue::current()) {
        issametrack = true;
        speed = Backupspeed = rivalSpeed(VehicleType, speed);
    }
    Falldawn = true;
}

void AiController::start() {
    rb = gameObject().getComponent<engine::Rigidbody>();
    speed = Backupspeed = rivalSpeed(VehicleType, speed);
}

void AiController::fixedUpdate() {
    const float step = world().time().deltaTime();
    if (rb && driveRacer(*rb, transform(), Ismove, Falldawn, VehicleType, speed, step)) {
        if (auto progress = progressToFinish(transform())) {
            if (AINumber == 1)
                setProgress(&HudMenuManager::AI1Position, *progress);
            else if (AINumber == 2)
                setProgress(&HudMenuManager::AI2Position, *progress);
        }
    }
    engine::Vector3 at = transform().position();
    if (isup && at.y < Airplanepostion.y + 3) transform().setPosition({at.x, at.y + 0.05f, at.z});
    at = transform().position();
    if (isdwan && at.y > Airplanepostion.y) transform().setPosition({at.x, at.y - 0.08f, at.z});
}

void AiController::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->compareTag("FinshLine")) {
        Ismove = false;
        playState(Aianimator.get(), MConstants::isPlayerWin ? "Fail" : "Win");
    }
    if (other->layer() == kGroundLayer && Falldawn) Falldawn = false;
    if (auto* section = other->getComponent<VehicleArea_Manger>()) touchSection(*section);
}

void AiController::touchSection(VehicleArea_Manger& section) {
    // A rival belongs only where its own form is listed; Defualt admits no rival.
    for (game::VehicleType accepted : section.AreaType.get()) {
        if (accepted == VehicleType) {
            issametrack = true;
            break;
        }
        issametrack = false;
    }
    engine::Animator* animator = Aianimator.get();
    if (!issametrack) {
        Backupspeed = playerSpeed(VehicleType, Backupspeed);
        switch (VehicleType) {
            case VehicleType::Airplan: speed = 200; break;
            case VehicleType::Bike:
                speed = 150;
                playState(animator, "Run");
                break;
            case VehicleType::Boat:
                playState(animator, "Walk");
                speed = 150;
                break;
            default: speed = 150; break;
        }
        return;
    }
    speed = playerSpeed(VehicleType, speed);
    if (VehicleType == VehicleType::Boat) playState(animator, "Run");
    if (VehicleType == VehicleType::Bike) playState(animator, section.IsbikeTrack ? "Slide" : "Run");
}

void AiController::onTriggerEnter(engine::Collider& other) {
    if (VehicleType != VehicleType::Airplan) return;
    engine::GameObject& volume = other.gameObject();
    if (volume.compareTag("Isup")) {
        isup = true;
        isdwan = false;
        Airplanepostion.y = transform().position().y;
    } else if (volume.compareTag("IsDwan")) {
        isup = false;
        isdwan = true;
    }
}

}  // namespace game
