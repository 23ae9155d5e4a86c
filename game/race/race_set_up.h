// The moment a race is set up, for parts that watch races from outside (the replay recorder and
// its playback): told before set-up reads the save record or draws anything at random, so a
// recording can keep both as they were and a playback can put them back.
#pragma once

#include <functional>

namespace game {

struct RaceSetUp {
    static inline std::function<void()> onSettingUp;
};

}  // namespace game
