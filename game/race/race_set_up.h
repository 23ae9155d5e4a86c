// The moment a race is set up, for parts that watch races from outside (the replay recorder and
// its playback): told before set-up reads the save record or draws anything at random, so a
// recording can keep both as they were and a playback can put them back.
#pragma once

#include <functional>

namespace engine {
class World;
}

namespace game {

struct RaceSetUp {
    static inline std::function<void()> onSettingUp;
    // A race set up in a world whose physics has stepped (after another race, in place or after
    // a reload) starts the physics afresh. A playback sets this for the set-up of a race whose
    // recording did so, since its own world has not stepped yet; the set-up clears it.
    static inline bool restartPhysics = false;
    // Whether the set-up under way in `world` starts its physics afresh.
    static bool restartsPhysics(const engine::World& world);
};

}  // namespace game
