/*
 * Handles racers entering a track section's trigger. A player on a bike track in another form is
 * slowed over a short time, while a rival is scheduled to change into the section's target form.
 * Both run as routines that outlast the callback, so they hold handles and check them again after
 * each wait. The form index travels from the trigger to the delayed change through the shared
 * rivalFormIndex_.
 */
#include "game/race/vehicle_area_manger.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/race/ai_controller.h"
#include "game/race/game_manager.h"
#include "game/race/player_controller.h"
#include "game/race/race_level.h"

namespace game {

void VehicleArea_Manger::reflect(engine::TypeBuilder<VehicleArea_Manger>& type) {
    type.field("AreaType", &VehicleArea_Manger::AreaType)
        .field("AiTransformTo", &VehicleArea_Manger::AiTransformTo)
        .field("TransformatinTime", &VehicleArea_Manger::TransformatinTime)
        .field("IsbikeTrack", &VehicleArea_Manger::IsbikeTrack)
        .field("isSnowTrack", &VehicleArea_Manger::isSnowTrack)
        .field("PreviousTrack", &VehicleArea_Manger::PreviousTrack);
}
void VehicleArea_Manger::start() {
    // Emptied first so that a repeated start() does not list the same boxes twice.
    colliders_.clear();
    for (engine::BoxCollider* box : gameObject().getComponents<engine::BoxCollider>()) {
        colliders_.emplace_back(box);
        if (box->isTrigger()) trigger_ = box;  // the last trigger box wins
    }
}

void VehicleArea_Manger::sharePreviousTrack() {
    if (VehicleArea_Manger* previous = PreviousTrack.get()) previous->AreaType = AreaType;
}

void VehicleArea_Manger::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& racer = other.gameObject();
    if (auto* player = racer.getComponent<PlayerController>();
        player && IsbikeTrack && player->VehicleType != VehicleType::Bike)
        startRoutine(bikeTrackSlowDown(player));
    auto* rival = racer.getComponent<AiController>();
    if (!rival) return;
    // Neither case needs a change, and the trigger stays on for the next rival.
    if (rival->VehicleType == AiTransformTo || AiTransformTo == VehicleType::Defualt) return;
    // The index is one below the enum value, so value 3 gives index 2.
    rivalFormIndex_ = static_cast<int>(AiTransformTo) - 1;
    // Without a current level there is no difficulty range; the change then comes at once
    // (or after the section's own fixed time).
    float delay = 0;
    if (RaceLevel* level = currentLevel())
        delay = engine::Random::global().range(level->minFormChangeDelay(), level->maxFormChangeDelay());
    startRoutine(aiFormChange(delay, &racer, rival->AiLane));
    // With this box off, a second rival cannot overwrite rivalFormIndex_ while the first change is
    // still waiting.
    if (engine::BoxCollider* trigger = trigger_.get()) trigger->setEnabled(false);
}

engine::Routine VehicleArea_Manger::aiFormChange(float delay, engine::Handle<engine::GameObject> rival, int lane) {
    // A section's own time replaces the level's: with TransformatinTime 2, a drawn delay of 0.7
    // becomes 2.
    if (TransformatinTime > 0) delay = TransformatinTime;
    co_await engine::WaitForSeconds{delay};
    sharePreviousTrack();
    engine::GameObject* racer = rival.get();
    GameManager* hub = GameManager::Instance.get();
    if (!racer || !hub) co_return;
    // The position is read after the wait, so the change happens where the rival is now, not where
    // it entered.
    hub->AiTransformation(rivalFormIndex_, racer->transform().position(), lane);
}

// Blends from the speed at entry towards 150. Starting at 600, after 0.1 s f is 1/3 and the speed
// 450. While it runs, it writes `speed` every frame, over anything a collision has set meanwhile.
engine::Routine VehicleArea_Manger::bikeTrackSlowDown(engine::Handle<PlayerController> player) {
    constexpr float target = 150, duration = 0.3f;
    const float from = player ? player->speed : 0;
    float elapsed = 0;
    while (elapsed < duration) {
        PlayerController* racer = player.get();
        if (!racer) co_return;
        float f = std::clamp(elapsed / duration, 0.0f, 1.0f);
        racer->speed = from + f * (target - from);
        // The first step can run inside a physics step (a trigger callback), so the time is
        // counted after the wait: the duration of the frame that has just passed.
        co_await engine::NextFrame{};
        elapsed += world().time().deltaTime();
    }
}

}  // namespace game
