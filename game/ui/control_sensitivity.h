// The steering sensitivity the settings slider sets: 1 at start, mirrored from the save
// record's SensivityValue while the slider is shown. Nothing in the race reads it yet.
#pragma once

namespace game {

struct ControlSensitivity {
    static inline float value = 1;
};

}  // namespace game
