// The settings' sound switch: the hub sets it from the save record when the race screen starts.
// Whichever component implements it is found by type; without one the step is skipped.
#pragma once

namespace game {

class SoundSwitch {
public:
    virtual ~SoundSwitch() = default;
    virtual void ToggleSound(bool isOn) = 0;
};

}  // namespace game
