// The generator's building blocks: oscillators, envelopes and notes computed with plain
// arithmetic (no libm oscillators, no clock, no random seed), so the same source gives the same
// samples on every machine. Every function takes the sample rate of the sound it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools::audio {

// sin(2*pi*turns), the same result everywhere (error below 1e-6).
double sineTurns(double turns);
// Equal-tempered pitch in Hz: semitones above A4 (440 Hz).
double pitch(int semitonesFromA4);
std::size_t framesFor(double seconds, double rate);
// Attack-decay envelope over a note of `length` frames; reaches 0 at the note's end so that
// notes, and loops, join without a click.
double envelope(std::size_t i, std::size_t length, double attackSeconds, double rate);
// A soft square-ish tone: fundamental plus odd harmonics.
double reedy(double turns);
// A round bass tone: fundamental with its octave and twelfth, so it is heard on a phone speaker.
double warm(double turns);

enum class Timbre { Sine, Reed, Warm };

// Adds a note into `mix` starting at `start`; it is cut at the end of `mix`.
void addNote(std::vector<double>& mix, double rate, std::size_t start, std::size_t length, double frequency,
             double gain, Timbre timbre = Timbre::Sine, double attackSeconds = 0.01);

// A repeatable noise source for drums: a linear congruential generator, not a random seed.
class Noise {
public:
    double next();  // in [-1, 1)

private:
    std::uint32_t state_ = 0x2545F491u;
};

std::vector<std::int16_t> toPcm(const std::vector<double>& mix);

}  // namespace tools::audio
