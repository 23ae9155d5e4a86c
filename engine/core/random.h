// The one seedable random source of the game. Integer ranges include the low end and exclude the
// high end; float ranges include both ends. Our own generator (xoshiro256**) so that a seed gives
// the same race on every standard library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint64_t next();

    // The whole generator, so a replay can start a race from where its recording did.
    using State = std::array<uint64_t, 4>;
    State state() const { return {state_[0], state_[1], state_[2], state_[3]}; }
    void setState(const State& state) {
        for (int i = 0; i < 4; ++i) state_[i] = state[static_cast<std::size_t>(i)];
    }

    // [low, high); returns low when the range is empty.
    int range(int low, int high);
    // [low, high], both ends reachable.
    float range(float low, float high);
    // [0, 1].
    float value();

    // The game-wide source.
    static Random& global();

private:
    uint64_t state_[4];
};

}  // namespace engine
