// A part whose state outlives a race set up in place by design, where a fresh scene starts it
// afresh (the tornado's funnel takes every second piece it touches, counting across all its
// activations; the cinematic camera's flight goes on from its progress so far). A race's
// recording keeps each part's counts at set-up, and its playback, which runs in a fresh scene,
// puts them back, so that the race plays as it was raced.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace game {

class CarriedOver {
public:
    virtual ~CarriedOver() = default;
    // As many counts every time for one type of part.
    virtual std::vector<std::int32_t> carriedCounts() const = 0;
    virtual void carryCounts(std::span<const std::int32_t> counts) = 0;
};

}  // namespace game
