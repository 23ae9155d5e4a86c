#include "game/powerups/cameramovement.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/race/m_constants.h"
#include "game/race/player_camera.h"
#include "game/race/player_controller.h"
#include "game/race/race_hub.h"

namespace game {
namespace {
// How near the rig must come, in world units, for a point to count as reached.
constexpr float kCameraReached = 0.001f;
constexpr int kRandomStarts = 3;  // StartAction(-1) picks one of the first three points
}  // namespace

void Cameramovement::reflect(engine::TypeBuilder<Cameramovement>& type) {
    type.field("Camera", &Cameramovement::Camera)
        .field("MainCam", &Cameramovement::MainCam)
        .field("Target", &Cameramovement::Target)
        .field("TimeScaleUp", &Cameramovement::TimeScaleUp)
        .field("Place", &Cameramovement::Place)
        .operation("StartAction", &Cameramovement::StartAction);
}

void Cameramovement::start() {
    if (firstFrameDone_) return;  // a playback's camera carries its recording's first frame
    firstFrameDone_ = true;
    StartAction(progress_);
}

void Cameramovement::carryCounts(std::span<const std::int32_t> counts) {
    progress_ = counts[0];
    flyingTo_ = counts[1];
    Place = counts[2] != 0;
    firstFrameDone_ = counts[3] != 0;
}

void Cameramovement::StartAction(int startPoint) {
    if (startPoint == -1) startPoint = engine::Random::global().range(0, kRandomStarts);
    flyingTo_ = startPoint;
    RaceHub* hub = RaceHub::current();
    Playercamera* chase = hub ? hub->chaseCamera() : nullptr;
    if (engine::GameObject* rig = Camera.get()) {
        if (chase)
            rig->transform().setPositionAndRotation(chase->transform().position(), chase->transform().rotation());
        rig->setActive(true);
    }
    if (chase) chase->gameObject().setActive(false);
    Place = true;
}

void Cameramovement::fixedUpdate() {
    if (!Place) return;
    engine::GameObject* rig = Camera.get();
    const int count = static_cast<int>(Target.size());
    engine::GameObject* point =
        flyingTo_ >= 0 && flyingTo_ < count ? Target[static_cast<size_t>(flyingTo_)].get() : nullptr;
    if (!rig || !point) {
        endFlight();  // nowhere to fly
        return;
    }
    engine::Transform& t = rig->transform();
    const engine::Vector3 goal = point->transform().position();
    t.setPosition(engine::Vector3::moveTowards(t.position(), goal, TimeScaleUp));
    if (engine::GameObject* look = MainCam.get())
        if (PlayerController* player = MConstants::CurrentSelectedPlayer.get())
            look->transform().lookAt(player->transform().position());
    if (engine::Vector3::distance(t.position(), goal) < kCameraReached) {
        flyingTo_ = ++progress_;
        if (flyingTo_ > count - 1) endFlight();
        return;
    }
    if (progress_ >= count - 1) endFlight();
}

// The racer drives on after the flight: left where the flight ended, the camera would watch it
// drive out of sight. The chase camera takes over again, following the current form.
void Cameramovement::endFlight() {
    Place = false;
    RaceHub* hub = RaceHub::current();
    Playercamera* chase = hub ? hub->chaseCamera() : nullptr;
    if (!chase) return;  // no camera to hand back to: the flight's camera stays
    chase->gameObject().setActive(true);
    if (PlayerController* player = MConstants::CurrentSelectedPlayer.get()) chase->TargetReset(player);
    if (engine::GameObject* rig = Camera.get())
        if (rig != &chase->gameObject()) rig->setActive(false);
}

}  // namespace game
