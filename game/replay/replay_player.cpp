/*
 * Feeds a recorded race back into a live world. Construction only hooks the race set-up; when that
 * fires, the recorded starting state goes in and frame 0's inputs are handed over. After that,
 * beforeFrame supplies each frame's duration and inputs, and input() compares checkpoint digests
 * during the frame. Both count frames from setUpFrame_, but beforeFrame runs before the world's
 * frame count advances and so adds 1.
 */
#include "game/replay/replay_player.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/ui_system.h"
#include "game/race/carried_over.h"
#include "game/race/game_manager.h"
#include "game/race/race_set_up.h"
#include "game/replay/race_digest.h"

namespace game {

ReplayPlayer::ReplayPlayer(engine::World& world, RaceReplay replay)
    : world_(world), replay_(std::move(replay)), totalFrames_(replay_.frameCount()) {
    // There is one static hook for all players and it captures this, so the object must stay where
    // it is until the destructor empties the hook.
    RaceSetUp::onSettingUp = [this] { settingUp(); };
}

ReplayPlayer::~ReplayPlayer() { RaceSetUp::onSettingUp = nullptr; }

void ReplayPlayer::worldEnding(engine::World& world) { world.removeSystem(this); }

// Only the first set-up is the recorded race's; a later one is the race after it.
void ReplayPlayer::settingUp() {
    if (setUp_) return;
    setUp_ = true;
    setUpFrame_ = world_.time().frameCount();
    engine::Random::global().setState(replay_.randomState);
    if (GameManager* hub = GameManager::Instance.get(); hub && replay_.popUp >= 0) hub->showSubMenu(replay_.popUp);
    world_.time().setTimeScale(replay_.timeScale);
    // The recorded counts are one flat list, dealt out in the order the parts are found. With 5
    // counts and parts wanting 2, 2 and 3, the first two get theirs and the third, needing 7, ends
    // the loop.
    const std::span<const std::int32_t> counts(replay_.carriedCounts);
    std::size_t at = 0;
    for (CarriedOver* part : world_.findObjectsOfType<CarriedOver>(true)) {
        const std::size_t n = part->carriedCounts().size();
        if (at + n > counts.size()) break;
        part->carryCounts(counts.subspan(at, n));
        at += n;
    }
    RaceSetUp::restartPhysics = replay_.physicsRestarted;
    // This frame's game time joins the physics clock after its starts, where this set-up is.
    if (replay_.setUpPhase >= 0) world_.setPhysicsPhase(replay_.setUpPhase - world_.time().deltaTime());
    // The set-up frame is under way: its inputs still reach this frame's input phase.
    handOver(0);
}

// With 3 recorded frames this turns true as soon as index 2 is handed over, since handedOver_ is
// then 3.
bool ReplayPlayer::ended() const { return setUp_ && handedOver_ >= totalFrames_; }

// The cursor only moves forward and stops at the first later input, so inputs must be sorted by
// frame. With frames 3, 5, 5, 8 waiting and index 5, the 3 is dropped, both 5s are delivered and
// the 8 stays.
void ReplayPlayer::handOver(std::uint32_t index) {
    auto& ui = engine::UiSystem::of(world_);
    for (; nextInput_ < replay_.inputs.size() && replay_.inputs[nextInput_].frame <= index; ++nextInput_) {
        const ReplayInput& in = replay_.inputs[nextInput_];
        if (in.frame < index) continue;  // a frame the run never reached
        const engine::Vector2 at{in.x, in.y}, screen{in.screenWidth, in.screenHeight};
        switch (in.kind) {
            case ReplayInput::Kind::Press: ui.pointerDown(at, screen); break;
            case ReplayInput::Kind::Move: ui.pointerMove(at, screen); break;
            case ReplayInput::Kind::Release: ui.pointerUp(at, screen); break;
            case ReplayInput::Kind::UiKey: ui.keyDown(in.key); break;
            case ReplayInput::Kind::KeyChange: engine::Input::setKey(static_cast<engine::Key>(in.key), in.down); break;
        }
    }
    handedOver_ = index + 1;
}

float ReplayPlayer::beforeFrame(float otherwise) {
    // Comes ahead of handOver, so replayed key changes are set after the input frame has begun.
    engine::Input::beginFrame();
    if (!setUp_) return otherwise;
    const auto index = static_cast<std::uint32_t>(world_.time().frameCount() + 1 - setUpFrame_);
    if (index >= totalFrames_) return otherwise;
    // The recorded durations, followed run by run; frame 0 ran before the set-up told us.
    if (++framesIntoRun_ >= replay_.frames[frameRun_].count) {
        // For runs of 2 and 3 frames, the counter is 1 at frame 1 and reaches 2 at frame 2, which
        // resets it and moves to the second run. A second call for the same frame would advance it
        // twice and shift the later durations.
        framesIntoRun_ = 0;
        ++frameRun_;
    }
    const float seconds = replay_.frames[frameRun_].seconds;
    handOver(index);
    return seconds;
}

void ReplayPlayer::input(engine::World& world) {
    if (!setUp_) return;
    const auto index = static_cast<std::uint32_t>(world.time().frameCount() - setUpFrame_);
    if (index == replay_.phaseFrame) world.setPhysicsPhase(replay_.physicsPhase);
    // Checkpoints are in frame order too; those already behind are passed over uncompared.
    while (nextCheckpoint_ < replay_.checkpoints.size() && replay_.checkpoints[nextCheckpoint_].frame < index)
        ++nextCheckpoint_;
    if (nextCheckpoint_ >= replay_.checkpoints.size() || replay_.checkpoints[nextCheckpoint_].frame != index) return;
    // Once a divergence is noted no more digests are computed, so the message keeps naming the
    // first frame that differed.
    if (!divergence_ && raceDigest() != replay_.checkpoints[nextCheckpoint_].digest)
        divergence_ = "the race went another way from frame " + std::to_string(index) + " on";
    ++nextCheckpoint_;
}

// Looks ahead from nextInput_ without moving it. Ask before beforeFrame, which moves the cursor
// past these inputs.
bool ReplayPlayer::pressesNext(engine::Button& button) const {
    if (!setUp_) return false;
    const auto index = static_cast<std::uint32_t>(world_.time().frameCount() + 1 - setUpFrame_);
    for (std::size_t i = nextInput_; i < replay_.inputs.size() && replay_.inputs[i].frame <= index; ++i) {
        const ReplayInput& in = replay_.inputs[i];
        if (in.frame != index) continue;
        if (in.kind == ReplayInput::Kind::Press) {
            engine::GameObject* hit =
                engine::UiSystem::of(world_).widgetAt(world_, {in.x, in.y}, {in.screenWidth, in.screenHeight});
            if (hit && hit == &button.gameObject()) return true;
        } else if (in.kind == ReplayInput::Kind::UiKey) {
            for (engine::KeyBinding* binding : world_.findObjectsOfType<engine::KeyBinding>())
                if (binding->key == in.key && binding->isActiveAndEnabled() && binding->button.get() == &button)
                    return true;
        }
    }
    return false;
}

}  // namespace game
