// A part whose state outlives a race set up in place by design, where a fresh scene starts it
// afresh (the tornado's funnel takes every second piece it touches, counting across all its
// activations). A race's recording keeps each such count at set-up, and its playback, which
// runs in a fresh scene, puts them back, so that the race plays as it was raced.
#pragma once

#include <cstdint>

namespace game {

class CarriedOver {
public:
    virtual ~CarriedOver() = default;
    virtual std::int32_t carriedCount() const = 0;
    virtual void carryCount(std::int32_t count) = 0;
};

}  // namespace game
