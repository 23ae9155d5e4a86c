#include "tools/audio/game_sounds.h"

#include <algorithm>
#include <cstddef>

namespace tools::audio {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSoundSampleRate;

// sin(2*pi*turns) by range reduction and a Taylor polynomial (error below 1e-6): the same
// result everywhere, unlike a platform's libm.
double sineTurns(double turns) {
    double t = turns - static_cast<double>(static_cast<long long>(turns));  // toward zero
    if (t < 0) t += 1.0;
    // Fold [0,1) onto [-1/4, 1/4] where the polynomial is accurate.
    double sign = 1.0;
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

// Equal-tempered pitch: semitones above A4 (440 Hz), by repeated multiplication by 2^(1/12).
double pitch(int semitonesFromA4) {
    constexpr double kSemitone = 1.0594630943592953;
    double f = 440.0;
    for (int i = 0; i < semitonesFromA4; ++i) f *= kSemitone;
    for (int i = 0; i > semitonesFromA4; --i) f /= kSemitone;
    return f;
}

std::size_t framesFor(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

// Attack-decay envelope over a note of `length` frames; reaches 0 at the note's end so that
// notes, and loops, join without a click.
double envelope(std::size_t i, std::size_t length, double attackSeconds) {
    const double attack = std::max(1.0, attackSeconds * kRate);
    const double t = static_cast<double>(i);
    if (t < attack) return t / attack;
    const double rest = 1.0 - (t - attack) / std::max(1.0, static_cast<double>(length) - attack);
    return rest * rest;
}

// A soft square-ish tone: fundamental plus odd harmonics.
double reedy(double turns) { return sineTurns(turns) + sineTurns(3 * turns) / 4.0 + sineTurns(5 * turns) / 9.0; }

// Adds a note into `mix` starting at `start`.
void addNote(std::vector<double>& mix, std::size_t start, std::size_t length, double frequency, double gain,
             bool reed = false, double attackSeconds = 0.01) {
    for (std::size_t i = 0; i < length && start + i < mix.size(); ++i) {
        const double turns = frequency * static_cast<double>(i) / kRate;
        const double wave = reed ? reedy(turns) : sineTurns(turns);
        mix[start + i] += gain * envelope(i, length, attackSeconds) * wave;
    }
}

std::vector<std::int16_t> toPcm(const std::vector<double>& mix) {
    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double v = std::clamp(mix[i], -1.0, 1.0) * 32767.0;
        pcm[i] = static_cast<std::int16_t>(v < 0 ? v - 0.5 : v + 0.5);
    }
    return pcm;
}

// Two seconds of low engine drone. Every partial and the throb complete whole cycles in the
// clip's length, so the end meets the start exactly.
std::vector<double> engineHum() {
    const double seconds = 2.0;
    std::vector<double> mix(framesFor(seconds));
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double throb = 0.75 + 0.25 * sineTurns(8.0 * t);
        mix[i] = throb * (0.30 * sineTurns(55.0 * t) + 0.18 * sineTurns(110.0 * t) + 0.10 * sineTurns(165.0 * t) +
                          0.05 * sineTurns(440.0 * t));
    }
    return mix;
}

// A quick rising whoosh with a shimmer on top.
std::vector<double> formChange() {
    std::vector<double> mix(framesFor(0.45));
    double turns = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double progress = static_cast<double>(i) / static_cast<double>(mix.size());
        const double frequency = 250.0 + 1250.0 * progress * progress;
        turns += frequency / kRate;
        mix[i] = 0.45 * envelope(i, mix.size(), 0.03) * (sineTurns(turns) + 0.3 * sineTurns(2.01 * turns));
    }
    return mix;
}

// Rising major arpeggio, then a held chord.
std::vector<double> win() {
    std::vector<double> mix(framesFor(1.8));
    const int arpeggio[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    const std::size_t step = framesFor(0.13);
    for (int n = 0; n < 4; ++n) addNote(mix, n * step, framesFor(0.3), pitch(arpeggio[n]), 0.42, true);
    const std::size_t chordStart = 4 * step;
    for (int semitones : {3, 7, 10, 15})
        addNote(mix, chordStart, mix.size() - chordStart, pitch(semitones), 0.21, true, 0.02);
    return mix;
}

// Falling "wah-wah" with a slow vibrato on the last note.
std::vector<double> loss() {
    std::vector<double> mix(framesFor(1.9));
    const int notes[] = {-2, -3, -4};  // G4 F#4 F4
    const std::size_t step = framesFor(0.38);
    for (int n = 0; n < 3; ++n) addNote(mix, n * step, step, pitch(notes[n]), 0.7, true, 0.04);
    const std::size_t start = 3 * step;
    const std::size_t length = mix.size() - start;
    const double base = pitch(-5);  // E4
    double turns = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        turns += base * (1.0 + 0.012 * sineTurns(5.0 * t)) / kRate;
        mix[start + i] += 0.7 * envelope(i, length, 0.04) * reedy(turns);
    }
    return mix;
}

// A run of bright two-note coin chimes, for a counter rolling up.
std::vector<double> coins() {
    std::vector<double> mix(framesFor(1.2));
    const std::size_t step = framesFor(0.15);
    for (std::size_t n = 0; n * step + framesFor(0.25) <= mix.size(); ++n) {
        addNote(mix, n * step, framesFor(0.06), pitch(14), 0.3, false, 0.002);                    // B5
        addNote(mix, n * step + framesFor(0.06), framesFor(0.19), pitch(19), 0.3, false, 0.002);  // E6
    }
    return mix;
}

// The gorilla's roar as it rises: a low, rough voice that slides down, growling at 28 Hz.
std::vector<double> gorillaRoar() {
    std::vector<double> mix(framesFor(1.4));
    double turns = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double progress = static_cast<double>(i) / static_cast<double>(mix.size());
        const double t = static_cast<double>(i) / kRate;
        turns += (150.0 - 70.0 * progress) / kRate;
        const double growl = 0.6 + 0.4 * sineTurns(28.0 * t);
        mix[i] = 0.5 * envelope(i, mix.size(), 0.12) * growl * (reedy(turns) + 0.5 * reedy(1.5 * turns));
    }
    return mix;
}

// The gorilla's charge: six heavy footfalls, each a low thump that dies away quickly.
std::vector<double> gorillaStomps() {
    std::vector<double> mix(framesFor(1.6));
    const std::size_t step = framesFor(0.26);
    const std::size_t length = framesFor(0.22);
    for (std::size_t n = 0; n < 6; ++n) {
        addNote(mix, n * step, length, 55.0, 0.55, false, 0.004);
        addNote(mix, n * step, framesFor(0.05), 165.0, 0.2, true, 0.002);
    }
    return mix;
}

// A loopable tune: a melody over a bass line, one entry per beat (a rest is `kRest`). Every
// note fades to silence within its beats, so the last beat ends at zero and the loop is seamless.
constexpr int kRest = 1000;
std::vector<double> tune(const std::vector<int>& melody, const std::vector<int>& bass, double beatSeconds) {
    const std::size_t beat = framesFor(beatSeconds);
    std::vector<double> mix(beat * melody.size());
    for (std::size_t n = 0; n < melody.size(); ++n)
        if (melody[n] != kRest) addNote(mix, n * beat, beat, pitch(melody[n]), 0.155, true);
    const std::size_t bassBeats = melody.size() / bass.size();
    for (std::size_t n = 0; n < bass.size(); ++n)
        if (bass[n] != kRest) addNote(mix, n * bassBeats * beat, bassBeats * beat, pitch(bass[n]), 0.14, false, 0.02);
    return mix;
}

}  // namespace

std::vector<GeneratedSound> makeGameSounds() {
    const int R = kRest;
    return {
        {"engine_hum.ogg", toPcm(engineHum()), true},
        {"form_change.ogg", toPcm(formChange()), false},
        {"win.ogg", toPcm(win()), false},
        {"loss.ogg", toPcm(loss()), false},
        {"coins.ogg", toPcm(coins()), false},
        {"gorilla_roar.ogg", toPcm(gorillaRoar()), false},
        {"gorilla_stomps.ogg", toPcm(gorillaStomps()), false},
        // C major, bright and bouncy.
        {"tune_sunny_road.ogg",
         toPcm(tune({3, 7, 10, 7, 8, 12, 15, 12, 10, 7, 5, 7, 3, R, 3, R}, {-21, -16, -19, -14}, 0.36)), true},
        // A minor, driving.
        {"tune_river_run.ogg",
         toPcm(tune({0, 3, 7, 3, 5, 3, 0, -2, -5, -2, 0, 3, 2, 0, -2, R}, {-24, -19, -26, -21}, 0.33)), true},
        // G major, swinging.
        {"tune_snow_peak.ogg",
         toPcm(tune({-2, 2, 5, 10, 9, 5, 2, 5, 7, 3, 0, 3, 5, R, -2, R}, {-26, -21, -19, -14}, 0.38)), true},
    };
}

}  // namespace tools::audio
