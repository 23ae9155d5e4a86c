/*
 * Builds sounds by summing notes into a buffer of doubles, which toPcm() finally turns into 16-bit
 * samples. Phase is counted in turns, so a frequency divided by the rate is the step per frame.
 * addNote() multiplies a waveform made from sineTurns() by envelope() and adds it, so notes may
 * overlap freely before the final clipping.
 */
#include "tools/audio/synth.h"

#include <algorithm>

namespace tools::audio {
namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

double sineTurns(double turns) {
    double t = turns - static_cast<double>(static_cast<long long>(turns));  // toward zero
    if (t < 0) t += 1.0;
    // Fold [0,1) onto [-1/4, 1/4] where the Taylor polynomial is accurate.
    double sign = 1.0;
    // The second half turn is the first negated, and the second quarter mirrors the first: 0.9
    // becomes 0.4 with sign -1, then 0.1.
    if (t >= 0.5) {
        t -= 0.5;
        sign = -1.0;
    }
    if (t > 0.25) t = 0.5 - t;
    const double x = 2.0 * kPi * t;
    const double x2 = x * x;
    const double s =
        x * (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0 * (1.0 - x2 / 42.0 * (1.0 - x2 / 72.0 * (1.0 - x2 / 110.0)))));
    return sign * s;
}

// By repeated multiplication by 2^(1/12), not pow(), for the same result everywhere.
double pitch(int semitonesFromA4) {
    constexpr double kSemitone = 1.0594630943592953;
    double f = 440.0;
    for (int i = 0; i < semitonesFromA4; ++i) f *= kSemitone;
    for (int i = 0; i > semitonesFromA4; --i) f /= kSemitone;
    return f;
}

std::size_t framesFor(double seconds, double rate) { return static_cast<std::size_t>(seconds * rate + 0.5); }

double envelope(std::size_t i, std::size_t length, double attackSeconds, double rate) {
    // At least one frame of attack keeps the division below from being by zero.
    const double attack = std::max(1.0, attackSeconds * rate);
    const double t = static_cast<double>(i);
    if (t < attack) return t / attack;
    const double rest = 1.0 - (t - attack) / std::max(1.0, static_cast<double>(length) - attack);
    return rest * rest;
}

double reedy(double turns) { return sineTurns(turns) + sineTurns(3 * turns) / 4.0 + sineTurns(5 * turns) / 9.0; }

double warm(double turns) { return sineTurns(turns) + sineTurns(2 * turns) / 2.0 + sineTurns(3 * turns) / 5.0; }

void addNote(std::vector<double>& mix, double rate, std::size_t start, std::size_t length, double frequency,
             double gain, Timbre timbre, double attackSeconds) {
    // Must come before the subtraction, which would wrap around for a start past the end.
    if (start >= mix.size()) return;
    // Shortening before the envelope is computed lets a cut note still fade out at the buffer's
    // end.
    length = std::min(length, mix.size() - start);
    for (std::size_t i = 0; i < length; ++i) {
        const double turns = frequency * static_cast<double>(i) / rate;
        const double wave = timbre == Timbre::Reed   ? reedy(turns)
                            : timbre == Timbre::Warm ? warm(turns)
                                                     : sineTurns(turns);
        mix[start + i] += gain * envelope(i, length, attackSeconds, rate) * wave;
    }
}

double Noise::next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The top 24 bits over 2^23 give 0 up to just under 2, then shifted down by 1.
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
}

std::vector<std::int16_t> toPcm(const std::vector<double>& mix) {
    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double v = std::clamp(mix[i], -1.0, 1.0) * 32767.0;
        // The cast truncates toward zero, so half is added away from zero: 0.5 gives 16383.5,
        // stored as 16384.
        pcm[i] = static_cast<std::int16_t>(v < 0 ? v - 0.5 : v + 0.5);
    }
    return pcm;
}

}  // namespace tools::audio
