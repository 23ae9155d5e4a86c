// A recorded race: what it started from and what the player did, frame by frame. Played again
// from the same start with the same inputs, the deterministic simulation gives the same race.
// Standard library only; replay_codec.h turns it into the file's bytes and back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One input as the UI system delivered it, `frame` frames after the race was set up.
struct ReplayInput {
    // Press/Move/Release: a pointer at `pixel` on a screen of `screen` pixels. UiKey: a key the
    // screen's key bindings answer. KeyChange: a key of the keyboard state going down or up.
    enum class Kind : std::uint8_t { Press, Move, Release, UiKey, KeyChange };
    std::uint32_t frame = 0;
    Kind kind = Kind::Press;
    float x = 0, y = 0, screenWidth = 0, screenHeight = 0;
    std::int32_t key = 0;
    bool down = false;  // KeyChange
    bool operator==(const ReplayInput&) const = default;
};

// `count` consecutive frames of one duration (real seconds, as the frame loop passed them).
struct FrameRun {
    float seconds = 0;
    std::uint32_t count = 0;
    bool operator==(const FrameRun&) const = default;
};

// A digest of where the racers were after `frame` frames: a playback that reaches another
// digest has gone another way (a different build, other floating-point results).
struct RaceCheckpoint {
    std::uint32_t frame = 0;
    std::uint64_t digest = 0;
    bool operator==(const RaceCheckpoint&) const = default;
};

// Where the player's racer was, `seconds` of game time after the start, and in which form.
struct GhostSample {
    float seconds = 0;
    float x = 0, y = 0, z = 0;
    std::int32_t form = 0;  // VehicleType
    bool operator==(const GhostSample&) const = default;
};

struct RaceReplay {
    // Where the race started from.
    std::uint64_t runSeed = 0;                   // the run's --seed
    std::uint32_t raceOfRun = 1;                 // which race of its run it was, from 1
    std::array<std::uint64_t, 4> randomState{};  // the game's random source at set-up
    std::int32_t levelRaced = 0;
    std::int32_t levelShown = 0;
    std::uint64_t designerData = 0;    // fingerprint of the assets folder
    std::uint64_t floatResults = 0;    // fingerprint of this build's floating-point results
    std::string build;                 // which build recorded it ("desktop", "browser")
    std::vector<std::uint8_t> record;  // the save record at set-up, as the save file holds it
    // The physics clock's phase (World::physicsPhase) in the input phase of frame phaseFrame,
    // the first after set-up: where the set-up fell in its frame differs between the first race
    // of a run and one set up in place.
    std::uint32_t phaseFrame = 0;
    double physicsPhase = 0;
    // The pop-up over the race screen at set-up (a SubMenuNames number, -1: none) and the time
    // scale: a race set up in place may start under the rate-us prompt, which a fresh run never
    // shows at set-up.
    std::int32_t popUp = -1;
    float timeScale = 1;
    // The counts the scene's parts carried from earlier races (CarriedOver), part after part in
    // scene order.
    std::vector<std::int32_t> carriedCounts;
    // The set-up started the physics afresh (the world had raced before): a playback does too.
    bool physicsRestarted = false;
    // The physics clock of the set-up frame once that frame's game time joined it (before its
    // steps when the set-up came first, as in a fresh run; after them when the set-up came
    // later in the frame, as an in-place one does from a routine); -1 in a file of format 1. A
    // playback's own set-up comes first in its frame, and starts the clock there, so that its
    // set-up frame makes the recording's steps after the set-up and none of those before it.
    double setUpPhase = -1;

    // How it went.
    bool finished = false;  // the race was decided
    bool won = false;
    bool frameLimit = false;  // the run stopped at its frame limit while this race went on
    float raceSeconds = 0;    // game time from the start to the racer stopping
    std::string raceLine;     // the bot's race line, when the bot raced it

    std::vector<FrameRun> frames;
    std::vector<ReplayInput> inputs;
    std::vector<RaceCheckpoint> checkpoints;
    std::vector<GhostSample> ghost;

    std::uint32_t frameCount() const;
    // The duration of frame `index` (0 = the set-up frame), or 0 past the end.
    float frameSeconds(std::uint32_t index) const;
    void addFrame(float seconds);
    bool operator==(const RaceReplay&) const = default;
};

}  // namespace game
