// Records every race of a run as a replay (race_replay.h): from the moment the race is set up,
// the random source's state and the save record, then each frame's duration and every input the
// UI system delivers and every key change, the racers' digest every kCheckpointFrames frames, and
// the player's path for the ghost (its place every kGhostSampleSeconds and each form change).
// A race's replay is closed when the next one is set up or the run ends, and kept in the data
// directory's replays/ folder: among the recent races, and as the level's best run when it is
// the quickest win. When the bot races, a closed replay goes on taking frames and inputs until
// the bot's line of it arrives (the line waits for the next race's set-up screen), so a playback
// runs as far as the line needs.
//
// It only watches: nothing it does changes the race.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/frame_system.h"
#include "engine/ui/ui_system.h"
#include "game/replay/race_replay.h"
#include "game/replay/replay_folder.h"

namespace game {

inline constexpr std::uint32_t kCheckpointFrames = 30;
inline constexpr float kGhostSampleSeconds = 0.1f;

class RaceRecorder final : public engine::FrameSystem {
public:
    struct Settings {
        std::uint64_t runSeed = 1;
        std::string dataDirectory;
        std::string assetsFolder;
        // The bot reports each race after the next is set up: a replay waits for its line.
        bool raceLinesFollow = false;
    };

    RaceRecorder(engine::World& world, Settings settings);
    ~RaceRecorder() override;

    void input(engine::World& world) override;
    void worldEnding(engine::World& world) override;

    // The bot's line of the race last closed.
    void raceLine(const std::string& line);
    // The run ends: the replay waiting for its line and the race under way are kept; the latter is
    // marked as stopped at the frame limit when `frameLimit` and it was not decided. Returns
    // where the race under way went, when it was kept.
    std::optional<std::string> finish(bool frameLimit);

    // Told when a replay could not be written.
    std::function<void(const std::string&)> onProblem;
    // The race being recorded, or nullptr before the first set-up.
    const RaceReplay* recording() const { return recording_ ? &recording_->replay : nullptr; }
    // The last replay kept and where.
    const std::string& lastKept() const { return lastKept_; }

private:
    // A replay still taking frames and inputs.
    struct Open {
        RaceReplay replay;
        std::uint64_t setUpFrame = 0;
        std::uint64_t lastFrame = 0;  // the frame whose duration was added last
        std::uint32_t index(std::uint64_t frame) const { return static_cast<std::uint32_t>(frame - setUpFrame); }
    };

    void settingUp();
    void delivered(const engine::UiEvent& event);
    void takeFrame(Open& open);
    void watchRace(engine::World& world);
    void close();
    std::string keep(RaceReplay& replay);

    engine::World& world_;
    Settings settings_;
    ReplayFolder folder_;
    std::optional<Open> recording_;
    std::optional<Open> waitingForLine_;
    std::uint32_t setUps_ = 0;  // races of the run set up so far
    // The frame whose input phase ran last: a set-up in that frame came after its physics step.
    std::uint64_t inputFrame_ = ~0ull;
    bool levelKnown_ = false;
    bool started_ = false;
    bool stopped_ = false;
    double startTime_ = 0;
    double lastTime_ = 0;
    std::string lastKept_;
};

}  // namespace game
