// The player's recorded path as the ghost drives it: where it was and in which form at a time of
// the race, and how far ahead or behind it a racer at some place is. Standard library only.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "game/replay/race_replay.h"

namespace game {

struct GhostPlace {
    float x = 0, y = 0, z = 0;
    std::int32_t form = 0;
};

class GhostPath {
public:
    GhostPath() = default;
    explicit GhostPath(std::vector<GhostSample> samples);

    bool empty() const { return samples_.empty(); }
    // Between samples the place is interpolated and the form is the earlier one's; before the
    // first and after the last the ghost stands at that end.
    GhostPlace at(float seconds) const;
    // Seconds by which a racer at (x, y, z) `seconds` into the race is ahead of the ghost
    // (negative: behind), measured along the run's direction from its start to its end; nullopt
    // when the ghost never got that far.
    std::optional<float> lead(float seconds, float x, float y, float z) const;

private:
    float progress(float x, float y, float z) const;

    std::vector<GhostSample> samples_;
    // How far along the run each sample had got at most: never falling, so a place is found by
    // a binary search.
    std::vector<float> reached_;
    float direction_[3] = {0, 0, 1};
};

}  // namespace game
