// A number display the hub snaps to the coin balance (the race screen's coin counter): its
// designer field holds any component, and one that is not a RollingCounter is reported and left.
#pragma once

namespace game {

class RollingCounter {
public:
    virtual ~RollingCounter() = default;
    // Shows `value` at once, with no roll.
    virtual void SetDefault(float value) = 0;
};

}  // namespace game
