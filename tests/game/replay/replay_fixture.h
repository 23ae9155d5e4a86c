// A replay with something in every field, for the codec and folder tests.
#pragma once

#include "game/replay/race_replay.h"

namespace test {

// Equal arguments build equal replays, so a test can compare a replay read from disk with the one
// it wrote. The two parameters are what the best-run checks vary: 39 seconds against 40, or a win
// against a loss.
inline game::RaceReplay sampleReplay(float raceSeconds = 41.5f, bool won = true) {
    game::RaceReplay r;
    r.runSeed = 0xFFFFFFFFFFFFFFF9ull;  // --seed -7
    r.randomState = {1, 2, 0x8000000000000000ull, 4};
    r.levelRaced = 7;
    r.levelShown = 23;
    r.designerData = 0x1234567890ABCDEFull;
    r.floatResults = 42;
    r.build = "desktop";
    r.record = {0, 1, 2, 255};
    r.phaseFrame = 1;
    r.physicsPhase = 0.0133;
    r.raceOfRun = 4;
    r.popUp = 2;
    r.timeScale = 0.5f;
    r.setUpPhase = 0.0071;
    r.carriedCounts = {3, -1};
    r.physicsRestarted = true;
    r.finished = true;
    r.won = won;
    r.raceSeconds = raceSeconds;
    r.raceLine = "race 1: level shown 23, level raced 7, won";
    for (float seconds : {1 / 60.f, 1 / 60.f, 0.021f, 1 / 60.f}) r.addFrame(seconds);
    using Kind = game::ReplayInput::Kind;
    // The leading numbers run 0, 0, 2, 2, 3: they do not fall, they skip 1, and they stay below
    // the four frames added above.
    r.inputs = {{0, Kind::Press, 270, 800, 540, 960},
                {0, Kind::Release, 270, 800, 540, 960},
                {2, Kind::Move, 1, 2, 3, 4},
                {2, Kind::UiKey, 0, 0, 0, 0, 13},
                {3, Kind::KeyChange, 0, 0, 0, 0, 1, true}};
    r.checkpoints = {{0, 99}, {30, 0xFFFFFFFFFFFFFFFFull}};
    r.ghost = {{0, 1, 2, 3, 2}, {0.1f, 1, 2, 4.5f, 3}};
    return r;
}

}  // namespace test
