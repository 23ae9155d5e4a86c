/*
 * Expands a 64-bit seed into four state words and derives integers and floats from next(), so an
 * equal seed and an equal order of calls give equal results.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    // splitMix advances seed on each call, so the four words come from different inputs and cannot
    // all be zero, a state next() would never leave.
    for (auto& s : state_) s = splitMix(seed);
}

uint64_t Random::next() {
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int low, int high) {
    if (high <= low) return low;
    // Widened first, because high - low can overflow int. For range(-2, 3) the span is 5, and a
    // remainder of 4 gives 2, the largest result.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return static_cast<int>(low + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float low, float high) { return low + (high - low) * value(); }

Random& Random::global() {
    static Random instance;
    return instance;
}

}  // namespace engine
