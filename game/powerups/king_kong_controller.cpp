/*
 * Plays a timed gorilla shot each time its object is switched on. onEnable resets the scene and
 * schedules three delayed calls: the camera flight at 3 s, the rock at 4 s and the end at 10 s.
 * From the first of these, update moves the camera along targetPositions, and the last releases
 * the building's pieces and switches the object off. onDisable puts the camera back where awake
 * found it, so the shot can run again.
 */
#include "game/powerups/king_kong_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/race/building_collapse.h"
#include "game/race/race_hub.h"

namespace game {
namespace {
constexpr float kFlightAfter = 3;
constexpr float kRockAfter = 4;
constexpr float kGorillaShotSeconds = 10;
constexpr float kWayPointReached = 0.1f;
// Scaled by the frame time: a frame of 0.02 s moves the camera at most 1.2 units.
constexpr float kFlightSpeed = 60;  // units per second
constexpr float kFieldOfView = 60;
}  // namespace

void KingKongController::reflect(engine::TypeBuilder<KingKongController>& type) {
    type.field("KingKong", &KingKongController::KingKong)
        .field("cam1", &KingKongController::cam1)
        .field("rock", &KingKongController::rock)
        .field("targetPositions", &KingKongController::targetPositions)
        .field("targetLook", &KingKongController::targetLook)
        .field("audioSource", &KingKongController::audioSource)
        .field("initalSound", &KingKongController::initalSound)
        .field("runningSound", &KingKongController::runningSound)
        .operation("SetSecondCam", &KingKongController::SetSecondCam)
        .operation("ActiveRocke", &KingKongController::ActiveRocke)
        .operation("ResetCamera", &KingKongController::ResetCamera)
        .operation("DestroyBuilding", &KingKongController::DestroyBuilding);
    type.delayedCalls({"ActiveRocke", "ResetCamera", "SetSecondCam"});
}

void KingKongController::awake() {
    if (engine::GameObject* c = cam1.get()) {
        // Saved in local space before any flight has moved the camera; onDisable restores exactly
        // this pose.
        cameraStartPosition_ = c->transform().localPosition();
        cameraStartRotation_ = c->transform().localRotation();
        camera_ = c->getComponent<engine::Camera>();
    }
}

void KingKongController::onEnable() {
    // An earlier run leaves the rock on, the flight flag set and the way point advanced, so all
    // three are reset before the new calls are scheduled.
    if (engine::GameObject* r = rock.get()) r->setActive(false);
    cameraFlying_ = false;
    if (engine::GameObject* gorilla = KingKong.get()) {
        gorilla->transform().setLocalPosition({});
        gorilla->transform().setLocalRotation(engine::Quaternion::identity());
    }
    flightPoint_ = 0;
    if (engine::GameObject* c = cam1.get()) c->setActive(true);
    if (engine::Camera* cam = camera_.get()) cam->fieldOfView = kFieldOfView;
    if (engine::AudioSource* source = audioSource.get(); source && initalSound) source->PlayOneShot(initalSound);
    invoke("SetSecondCam", kFlightAfter);
    invoke("ActiveRocke", kRockAfter);
    invoke("ResetCamera", kGorillaShotSeconds);
}

void KingKongController::SetSecondCam() {
    if (engine::AudioSource* source = audioSource.get(); source && runningSound) source->PlayOneShot(runningSound);
    cameraFlying_ = true;
}

void KingKongController::ActiveRocke() {
    if (engine::GameObject* r = rock.get()) r->setActive(true);
}

void KingKongController::update() {
    engine::GameObject* c = cam1.get();
    // The empty check has to come before the last index is worked out, which would otherwise be -1
    // and be used to read the list.
    if (!cameraFlying_ || !c || targetPositions.empty()) return;
    const int last = static_cast<int>(targetPositions.size()) - 1;
    engine::Transform& t = c->transform();
    // A way point that no longer exists is replaced by the camera's own position. Its distance is
    // then 0, so the flight moves on to the next point, or stays put if it was the last.
    auto point = [&](int i) {
        engine::GameObject* p = targetPositions[static_cast<size_t>(i)].get();
        return p ? p->transform().position() : t.position();
    };
    // The index stops at the last point, so the camera comes to rest there and keeps turning
    // toward targetLook until the shot ends.
    if (flightPoint_ < last && engine::Vector3::distance(t.position(), point(flightPoint_)) < kWayPointReached)
        ++flightPoint_;
    t.setPosition(
        engine::Vector3::moveTowards(t.position(), point(flightPoint_), kFlightSpeed * world().time().deltaTime()));
    if (engine::GameObject* look = targetLook.get()) t.lookAt(look->transform().position());
}

void KingKongController::ResetCamera() {
    // Does nothing to the building when no collapse is registered; the shot still ends.
    if (BuildingCollapse* collapse = BuildingCollapse::Instance.get()) collapse->UnFreezeAll();
    gameObject().setActive(false);
}

void KingKongController::onDisable() {
    if (engine::GameObject* c = cam1.get()) {
        c->transform().setLocalPosition(cameraStartPosition_);
        c->transform().setLocalRotation(cameraStartRotation_);
    }
    // Drops calls still waiting when the object is switched off early. Switched off at 5 s, for
    // example, ResetCamera would still be due and could cut short a shot started again in the
    // meantime.
    cancelInvoke();
}

void KingKongController::DestroyBuilding() {
    // The explosion itself is left to the race hub; without a current hub nothing happens.
    if (RaceHub* hub = RaceHub::current()) hub->ExplodeLightingByWait();
}

}  // namespace game
