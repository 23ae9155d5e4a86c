// A background tune as a composer writes it: a tempo, a drum groove, a bass figure, and
// sections of 4/4 bars played in a form such as "A A' B A". Each bar is eight eighth-note slots:
//   melody  "E5 - G5 . C6 - - B5"   a note name starts a note, "-" holds it, "." is a rest
//   bass    "1 . 5 . 8 - 5 3"        chord degrees (1 root, 3 third, 5 fifth, 7 seventh, 8 octave)
//   drums   "x . . . x . x ."        a hit or nothing, one line per drum
// Chords are one per bar ("C", "Am", "G7", "F#m"); the bass plays its figure on each bar's
// chord, and the comp line its chord on the slots marked "x". The last bar of every section
// plays the fill instead of the groove. Every note ends inside the tune, so its last sample meets
// the first and the loop has no seam. A score that does not read throws std::invalid_argument
// naming the bar.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tools::audio {

struct Drums {
    std::string kick, snare, hat;
};

struct TuneSection {
    std::string name;
    std::vector<std::string> chords;  // one per bar
    std::vector<std::string> melody;  // one per bar
};

struct Score {
    double beatsPerMinute = 120;
    // Share of each beat its first eighth takes: 0.5 straight, about 0.62 swung.
    double swing = 0.5;
    std::string bass;  // one bar
    std::string comp;  // one bar: where the chord is struck
    Drums groove, fill;
    std::vector<TuneSection> sections;
    std::vector<std::string> form;  // section names, in playing order
    double rms = 0.0655;            // the tune's level once rendered
};

// Renders `score` at `rate` frames per second, scaled to the score's RMS level.
std::vector<double> renderTune(const Score& score, double rate);

}  // namespace tools::audio
