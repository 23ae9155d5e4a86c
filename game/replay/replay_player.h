// Plays a replay back into a fresh run of the same designer data: at the race's set-up it puts the
// random source back as the recording found it, and before each later frame it hands over that
// frame's recorded duration, its key changes and its UI inputs, so the UI system delivers them in
// the same frames as before. After the input phase of each checkpoint frame it compares the
// racers' digest with the recorded one: the first that differs is where the playback went
// another way (a different build, other floating-point results).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/frame_system.h"
#include "game/replay/race_replay.h"

namespace engine {
class Button;
}

namespace game {

class ReplayPlayer final : public engine::FrameSystem {
public:
    ReplayPlayer(engine::World& world, RaceReplay replay);
    ~ReplayPlayer() override;

    // Call before each frame: returns the duration to run it with (the recorded one while the
    // replay lasts, `otherwise` before its race is set up and after its end).
    float beforeFrame(float otherwise);
    void input(engine::World& world) override;
    void worldEnding(engine::World& world) override;

    // Whether a press or key the replay hands over for the next frame lands on `button`.
    bool pressesNext(engine::Button& button) const;
    // The recorded frames have all run.
    bool ended() const;
    bool setUp() const { return setUp_; }
    // "the race went another way from frame N on", once a checkpoint differed.
    const std::optional<std::string>& divergence() const { return divergence_; }
    const RaceReplay& replay() const { return replay_; }

private:
    void settingUp();
    void handOver(std::uint32_t index);

    engine::World& world_;
    RaceReplay replay_;
    std::uint32_t totalFrames_ = 0;
    bool setUp_ = false;
    std::uint64_t setUpFrame_ = 0;
    std::size_t nextInput_ = 0;
    std::size_t nextCheckpoint_ = 0;
    std::size_t frameRun_ = 0;  // the run of frames the last frame handed over is in, and where
    std::uint32_t framesIntoRun_ = 0;
    std::uint32_t handedOver_ = 0;  // frames whose inputs went to the UI system
    std::optional<std::string> divergence_;
};

}  // namespace game
