// Where everything of a level stands along its track, worked out from the level file alone: the
// sections of each lane end to end from z = 0, the tutorial stops and the start and finish. No
// scene objects: TrackLayout builds those from this plan, and tests and the level-file fuzzer
// read it directly.
#pragma once

#include <array>
#include <vector>

#include "game/levels/level_layout.h"

namespace game {

struct PlannedSection {
    SectionKind kind = SectionKind::Road;
    float startZ = 0, endZ = 0;  // in the level's frame
};

struct PlannedStop {
    const TutorialPlan* tutorial = nullptr;  // points into the layout the plan was made from
    size_t section = 0;                      // the player-lane section it stands before
    float z = 0;
};

struct TrackPlan {
    std::array<std::vector<PlannedSection>, kLaneCount> lanes;
    std::vector<PlannedStop> stops;  // in the order of the level's tutorials
    float spawnZ = 0;                // the racers' start points
    float finishZ = 0;               // the finish barrier: where every lane ends
    float finishPointZ = 0;          // the measured finish, just before the barrier
};

inline constexpr float kSpawnZ = 3;            // start points, this far into the first section
inline constexpr float kTutorialLead = 6;      // a tutorial stop stands this far before its section
inline constexpr float kFinishPointInset = 1;  // the measured finish: just before the barrier

// Lays the level out. A tutorial stands before the first player-lane section after the first
// that wants its form; a tutorial whose form no such section wants gets no stop.
TrackPlan planTrack(const LevelLayout& layout);

}  // namespace game
