#include "tools/audio/game_sounds.h"

#include <cstddef>

#include "tools/audio/synth.h"
#include "tools/audio/tune.h"

namespace tools::audio {
namespace {

// The cues are all written at their encoding's rate.
constexpr double kRate = kCueEncoding.sampleRate;

std::size_t cueFrames(double seconds) { return audio::framesFor(seconds, kRate); }

double cueEnvelope(std::size_t i, std::size_t length, double attackSeconds) {
    return audio::envelope(i, length, attackSeconds, kRate);
}

void addCueNote(std::vector<double>& mix, std::size_t start, std::size_t length, double frequency, double gain,
             bool reed = false, double attackSeconds = 0.01) {
    audio::addNote(mix, kRate, start, length, frequency, gain, reed ? Timbre::Reed : Timbre::Sine, attackSeconds);
}

// Two seconds of low engine drone. Every partial and the throb complete whole cycles in the
// clip's length, so the end meets the start exactly.
std::vector<double> engineHum() {
    const double seconds = 2.0;
    std::vector<double> mix(cueFrames(seconds));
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
    std::vector<double> mix(cueFrames(0.45));
    double turns = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double progress = static_cast<double>(i) / static_cast<double>(mix.size());
        const double frequency = 250.0 + 1250.0 * progress * progress;
        turns += frequency / kRate;
        mix[i] = 0.45 * cueEnvelope(i, mix.size(), 0.03) * (sineTurns(turns) + 0.3 * sineTurns(2.01 * turns));
    }
    return mix;
}

// Rising major arpeggio, then a held chord.
std::vector<double> win() {
    std::vector<double> mix(cueFrames(1.8));
    const int arpeggio[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    const std::size_t step = cueFrames(0.13);
    for (int n = 0; n < 4; ++n) addCueNote(mix, n * step, cueFrames(0.3), pitch(arpeggio[n]), 0.42, true);
    const std::size_t chordStart = 4 * step;
    for (int semitones : {3, 7, 10, 15})
        addCueNote(mix, chordStart, mix.size() - chordStart, pitch(semitones), 0.21, true, 0.02);
    return mix;
}

// Falling "wah-wah" with a slow vibrato on the last note.
std::vector<double> loss() {
    std::vector<double> mix(cueFrames(1.9));
    const int notes[] = {-2, -3, -4};  // G4 F#4 F4
    const std::size_t step = cueFrames(0.38);
    for (int n = 0; n < 3; ++n) addCueNote(mix, n * step, step, pitch(notes[n]), 0.7, true, 0.04);
    const std::size_t start = 3 * step;
    const std::size_t length = mix.size() - start;
    const double base = pitch(-5);  // E4
    double turns = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        turns += base * (1.0 + 0.012 * sineTurns(5.0 * t)) / kRate;
        mix[start + i] += 0.7 * cueEnvelope(i, length, 0.04) * reedy(turns);
    }
    return mix;
}

// A run of bright two-note coin chimes, for a counter rolling up.
std::vector<double> coins() {
    std::vector<double> mix(cueFrames(1.2));
    const std::size_t step = cueFrames(0.15);
    for (std::size_t n = 0; n * step + cueFrames(0.25) <= mix.size(); ++n) {
        addCueNote(mix, n * step, cueFrames(0.06), pitch(14), 0.3, false, 0.002);                    // B5
        addCueNote(mix, n * step + cueFrames(0.06), cueFrames(0.19), pitch(19), 0.3, false, 0.002);  // E6
    }
    return mix;
}

// The gorilla's roar as it rises: a low, rough voice that slides down, growling at 28 Hz.
std::vector<double> gorillaRoar() {
    std::vector<double> mix(cueFrames(1.4));
    double turns = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double progress = static_cast<double>(i) / static_cast<double>(mix.size());
        const double t = static_cast<double>(i) / kRate;
        turns += (150.0 - 70.0 * progress) / kRate;
        const double growl = 0.6 + 0.4 * sineTurns(28.0 * t);
        mix[i] = 0.5 * cueEnvelope(i, mix.size(), 0.12) * growl * (reedy(turns) + 0.5 * reedy(1.5 * turns));
    }
    return mix;
}

// The gorilla's charge: six heavy footfalls, each a low thump that dies away quickly.
std::vector<double> gorillaStomps() {
    std::vector<double> mix(cueFrames(1.6));
    const std::size_t step = cueFrames(0.26);
    const std::size_t length = cueFrames(0.22);
    for (std::size_t n = 0; n < 6; ++n) {
        addCueNote(mix, n * step, length, 55.0, 0.55, false, 0.004);
        addCueNote(mix, n * step, cueFrames(0.05), 165.0, 0.2, true, 0.002);
    }
    return mix;
}

// The three background tunes, one per mood of track. Each is four sections of four bars in the
// form A A' B A: a theme, the theme again with a new ending, a bridge in another register over
// other chords, and the theme once more, whose last bar leads back to the first.

// A tempo at which a bar lasts a whole number of the encoder's 1024-frame blocks: a bar that
// repeats then encodes to the same bytes, which the page's compression sends once.
constexpr double tempoWithBarOf(int blocks) { return 60.0 * 4 * kTuneEncoding.sampleRate / (1024.0 * blocks); }

// C major, bright and bouncy: a root-fifth bass and off-beat chords.
Score sunnyRoad() {
    Score score;
    score.beatsPerMinute = tempoWithBarOf(27);  // about 139
    score.bass = "1 . 5 . 8 . 5 .";
    score.comp = ". x . x . x . x";
    score.groove = {"x . . . x . . .", ". . x . . . x .", "x x x x x x x x"};
    score.fill = {"x . . . x . x .", ". . x . . x x x", "x x x x x x . ."};
    score.sections = {
        {"A",
         {"C", "Am", "F", "G"},
         {"E5 - G5 - C6 - G5 E5", "A5 - G5 E5 C5 - E5 -", "F5 - A5 - C6 - A5 F5", "G5 - - . D5 E5 F5 D5"}},
        {"A'",
         {"C", "Am", "Dm", "G"},
         {"E5 - G5 - C6 - G5 E5", "A5 - G5 E5 C5 - E5 -", "D5 F5 A5 - D6 - C6 A5", "B5 - G5 - D5 - - ."}},
        {"B",
         {"F", "G", "Em", "G"},
         {"A5 - - C6 A5 - F5 -", "B5 - - D6 B5 - G5 -", "G5 - E5 - B4 - E5 G5", "D5 - - - B4 - D5 ."}},
    };
    score.form = {"A", "A'", "B", "A"};
    return score;
}

// A minor, driving: eighth-note bass, a syncopated chord and a busy kick.
Score riverRun() {
    Score score;
    score.beatsPerMinute = tempoWithBarOf(26);  // about 144
    score.bass = "1 1 5 1 1 1 5 8";
    score.comp = "x . . x . . x .";
    score.groove = {"x . . x x . . .", ". . x . . . x .", "x x x x x x x x"};
    score.fill = {"x . . x x . x x", ". . x . x x x x", "x x x x . . . ."};
    score.sections = {
        {"A",
         {"Am", "Am", "F", "G"},
         {"A4 . A4 C5 E5 - D5 C5", "D5 - C5 B4 A4 - - .", "F4 . A4 C5 F5 - E5 D5", "E5 - D5 - B4 - G4 -"}},
        {"A'",
         {"Am", "Am", "F", "E"},
         {"A4 . A4 C5 E5 - D5 C5", "D5 - C5 B4 A4 - E5 -", "F5 - E5 - D5 - C5 -", "B4 - G#4 - E4 - - ."}},
        {"B",
         {"C", "G", "Dm", "E"},
         {"C6 - B5 - G5 - E5 -", "D6 - B5 - G5 - D5 -", "F5 - E5 D5 A5 - F5 -", "E5 - G#5 - B5 - - ."}},
    };
    score.form = {"A", "A'", "B", "A"};
    return score;
}

// G major, swinging: long-short eighths, a ride-cymbal pattern and chords on two and four.
Score snowPeak() {
    Score score;
    score.beatsPerMinute = tempoWithBarOf(30);  // 125
    score.swing = 0.64;
    score.bass = "1 - 5 - 8 - 5 -";
    score.comp = ". . x . . . x .";
    score.groove = {"x . . . x . . .", ". . x . . . x .", "x . x x x . x x"};
    score.fill = {"x . . . x . x .", ". . x . x x x x", "x . x x x . . ."};
    score.sections = {
        {"A",
         {"G", "Em", "C", "D"},
         {"D5 - G5 - B5 - A5 G5", "E5 - - G5 B4 - - .", "C5 E5 G5 - E5 - C5 -", "D5 - F#5 - A5 - - ."}},
        {"A'",
         {"G", "Em", "Am", "D7"},
         {"D5 - G5 - B5 - A5 G5", "E5 - - G5 B4 - - .", "A4 C5 E5 - A5 - G5 E5", "F#5 - D5 - C5 - A4 -"}},
        {"B",
         {"C", "D", "Bm", "D7"},
         {"E5 - G5 - C6 - - B5", "A5 - F#5 - D5 - - .", "B5 - A5 - F#5 - D5 -", "C6 - A5 - F#5 - D5 -"}},
    };
    score.form = {"A", "A'", "B", "A"};
    return score;
}

GeneratedSound cue(std::string fileName, const std::vector<double>& mix, bool loopable = false) {
    return {std::move(fileName), toPcm(mix), SoundKind::Cue, loopable};
}

GeneratedSound tune(std::string fileName, const Score& score) {
    return {std::move(fileName), toPcm(renderTune(score, kTuneEncoding.sampleRate)), SoundKind::Tune, true};
}

}  // namespace

std::vector<GeneratedSound> makeGameSounds() {
    return {
        cue("engine_hum.ogg", engineHum(), true),
        cue("form_change.ogg", formChange()),
        cue("win.ogg", win()),
        cue("loss.ogg", loss()),
        cue("coins.ogg", coins()),
        cue("gorilla_roar.ogg", gorillaRoar()),
        cue("gorilla_stomps.ogg", gorillaStomps()),
        tune("tune_sunny_road.ogg", sunnyRoad()),
        tune("tune_river_run.ogg", riverRun()),
        tune("tune_snow_peak.ogg", snowPeak()),
    };
}

}  // namespace tools::audio
