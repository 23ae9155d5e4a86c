#include "tools/audio/tune.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tools/audio/synth.h"

namespace tools::audio {
namespace {

constexpr int kSlotsPerBar = 8;

// Voice levels before the whole tune is scaled to its RMS: the melody leads, the bass and kick
// carry the pulse, the comp and cymbals sit behind.
constexpr double kMelodyGain = 1.0;
constexpr double kBassGain = 0.8;
constexpr double kCompGain = 0.22;
constexpr double kKickGain = 0.9;
constexpr double kSnareGain = 0.4;
constexpr double kHatGain = 0.14;

std::vector<std::string> slotsOf(const std::string& bar, const std::string& where) {
    std::istringstream in(bar);
    std::vector<std::string> slots;
    for (std::string token; in >> token;) slots.push_back(token);
    if (slots.size() != kSlotsPerBar)
        throw std::invalid_argument(where + ": \"" + bar + "\" has " + std::to_string(slots.size()) +
                                    " slots, a bar has 8");
    return slots;
}

// A line of hits: "x" strikes, "." does not.
std::vector<bool> marks(const std::string& bar, const std::string& where) {
    std::vector<bool> hits;
    for (const std::string& slot : slotsOf(bar, where)) {
        if (slot != "x" && slot != ".") throw std::invalid_argument(where + ": \"" + slot + "\" is neither x nor .");
        hits.push_back(slot == "x");
    }
    return hits;
}

// Semitones of a letter above C.
int letterSemitones(char letter, const std::string& where) {
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    const auto it = letters.find(letter);
    if (it == letters.end()) throw std::invalid_argument(where + ": no note " + std::string(1, letter));
    return it->second;
}

// "F#4" -> semitones from A4.
int noteFromName(const std::string& name, const std::string& where) {
    int semitones = letterSemitones(name[0], where);
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semitones += name[i++] == '#' ? 1 : -1;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        throw std::invalid_argument(where + ": \"" + name + "\" is not a note such as C5 or F#4");
    return (name[i] - '4') * 12 + semitones - 9;
}

struct Chord {
    int root = 0;  // pitch class, semitones above C
    bool minor = false;
    bool seventh = false;
};

Chord chordFromName(const std::string& name, const std::string& where) {
    Chord chord;
    if (name.empty()) throw std::invalid_argument(where + ": empty chord");
    chord.root = letterSemitones(name[0], where);
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) chord.root += name[i++] == '#' ? 1 : -1;
    chord.root = (chord.root + 12) % 12;
    if (i < name.size() && name[i] == 'm') {
        chord.minor = true;
        ++i;
    }
    if (i < name.size() && name[i] == '7') {
        chord.seventh = true;
        ++i;
    }
    if (i != name.size()) throw std::invalid_argument(where + ": \"" + name + "\" is not a chord such as C, Am or G7");
    return chord;
}

int degreeSemitones(const std::string& degree, const Chord& chord, const std::string& where) {
    if (degree == "1") return 0;
    if (degree == "3") return chord.minor ? 3 : 4;
    if (degree == "5") return 7;
    if (degree == "7") return 10;
    if (degree == "8") return 12;
    throw std::invalid_argument(where + ": \"" + degree + "\" is not a degree (1, 3, 5, 7 or 8)");
}

// The chord's root as a note between `lowest` and an octave above it (semitones from A4).
int rootAbove(const Chord& chord, int lowest) {
    const int cOfLowest = lowest - ((lowest + 9) % 12 + 12) % 12;  // the C at or below `lowest`
    int root = cOfLowest + chord.root;
    if (root < lowest) root += 12;
    return root;
}

class Renderer {
public:
    Renderer(const Score& score, double rate) : score_(score), rate_(rate) {
        beatSeconds_ = 60.0 / score.beatsPerMinute;
        for (const std::string& name : score.form) {
            const auto it = std::find_if(score.sections.begin(), score.sections.end(),
                                         [&](const TuneSection& s) { return s.name == name; });
            if (it == score.sections.end()) throw std::invalid_argument("form: no section \"" + name + "\"");
            if (it->chords.size() != it->melody.size() || it->chords.empty())
                throw std::invalid_argument("section " + name + ": needs as many chords as melody bars");
            bars_ += it->chords.size();
        }
        barFrames_ = framesFor(4 * beatSeconds_, rate);
        mix_.assign(bars_ * barFrames_, 0.0);
        // The lines every bar shares are read before anything plays, so a fault in one that no
        // bar happens to use (a groove in sections of one bar) is refused too.
        for (const std::string& degree : slotsOf(score.bass, "bass"))
            if (degree != "." && degree != "-") degreeSemitones(degree, Chord{}, "bass");
        marks(score.comp, "comp");
        for (const Drums* drums : {&score.groove, &score.fill}) {
            marks(drums->kick, "kick");
            marks(drums->snare, "snare");
            marks(drums->hat, "hat");
        }
    }

    std::vector<double> render() {
        std::size_t bar = 0;
        for (const std::string& name : score_.form) {
            const TuneSection& section = *std::find_if(score_.sections.begin(), score_.sections.end(),
                                                       [&](const TuneSection& s) { return s.name == name; });
            for (std::size_t i = 0; i < section.chords.size(); ++i, ++bar) {
                const std::string where = "section " + name + " bar " + std::to_string(i + 1);
                const Chord chord = chordFromName(section.chords[i], where);
                melody(bar, slotsOf(section.melody[i], where + " melody"), where);
                bass(bar, chord, slotsOf(score_.bass, "bass"));
                comp(bar, chord, marks(score_.comp, "comp"));
                drums(bar, i + 1 == section.chords.size() ? score_.fill : score_.groove);
            }
        }
        return normalised();
    }

private:
    // The frame where slot `slot` (0..8) of bar `bar` starts, with the swing. Every bar is the
    // same whole number of frames and its slots sit at the same frames within it, so a bar that
    // repeats repeats sample for sample (and encodes to the same bytes, which the page's
    // compression then finds).
    std::size_t slotFrame(std::size_t bar, int slot) const {
        const int beat = slot / 2;
        const double within = slot % 2 == 0 ? 0.0 : score_.swing;
        return std::min(bar * barFrames_ + framesFor((beat + within) * beatSeconds_, rate_), mix_.size());
    }

    // Plays a line of notes: a name starts a note that lasts through the "-" after it.
    template <typename NoteOf>
    void line(std::size_t bar, const std::vector<std::string>& slots, NoteOf noteOf, double gain, Timbre timbre,
              double attack, const std::string& where) {
        for (int slot = 0; slot < kSlotsPerBar; ++slot) {
            const std::string& token = slots[slot];
            if (token == "." || token == "-") {
                if (token == "-" && slot == 0) throw std::invalid_argument(where + ": a bar cannot start by holding");
                continue;
            }
            int end = slot + 1;
            while (end < kSlotsPerBar && slots[end] == "-") ++end;
            const std::size_t start = slotFrame(bar, slot);
            addNote(mix_, rate_, start, slotFrame(bar, end) - start, pitch(noteOf(token)), gain, timbre, attack);
        }
    }

    void melody(std::size_t bar, const std::vector<std::string>& slots, const std::string& where) {
        line(
            bar, slots, [&](const std::string& t) { return noteFromName(t, where); }, kMelodyGain, Timbre::Reed, 0.01,
            where + " melody");
    }

    void bass(std::size_t bar, const Chord& chord, const std::vector<std::string>& slots) {
        const int root = rootAbove(chord, -29);  // E2 up to D#3
        line(
            bar, slots, [&](const std::string& t) { return root + degreeSemitones(t, chord, "bass"); }, kBassGain,
            Timbre::Warm, 0.012, "bass");
    }

    void comp(std::size_t bar, const Chord& chord, const std::vector<bool>& slots) {
        const int root = rootAbove(chord, -14);  // G3 up to F#4
        for (int slot = 0; slot < kSlotsPerBar; ++slot) {
            if (!slots[slot]) continue;
            const std::size_t start = slotFrame(bar, slot);
            const std::size_t length = slotFrame(bar, slot + 1) - start;
            std::vector<int> intervals = {0, chord.minor ? 3 : 4, 7};
            if (chord.seventh) intervals.push_back(10);
            for (int interval : intervals)
                addNote(mix_, rate_, start, length, pitch(root + interval), kCompGain, Timbre::Sine, 0.006);
        }
    }

    void drums(std::size_t bar, const Drums& pattern) {
        hits(bar, pattern.kick, "kick", [&](std::size_t start, std::size_t room) { kick(start, room); });
        hits(bar, pattern.snare, "snare", [&](std::size_t start, std::size_t room) { snare(start, room); });
        hits(bar, pattern.hat, "hat", [&](std::size_t start, std::size_t room) { hat(start, room); });
    }

    template <typename Hit>
    void hits(std::size_t bar, const std::string& pattern, const std::string& drum, Hit hit) {
        const auto slots = marks(pattern, drum);
        for (int slot = 0; slot < kSlotsPerBar; ++slot) {
            if (!slots[slot]) continue;
            const std::size_t start = slotFrame(bar, slot);
            hit(start, slotFrame(bar, slot + 1) - start);
        }
    }

    // A drum hit lasts `seconds`, or less if the next slot comes first, so it never rings over
    // the loop's end.
    std::size_t hitLength(double seconds, std::size_t room) const { return std::min(framesFor(seconds, rate_), room); }

    // A thump whose pitch falls from 150 Hz to 48 Hz.
    void kick(std::size_t start, std::size_t room) {
        const std::size_t length = hitLength(0.14, room);
        double turns = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const double fall = 1.0 - static_cast<double>(i) / static_cast<double>(length);
            turns += (48.0 + 102.0 * fall * fall) / rate_;
            mix_[start + i] += kKickGain * envelope(i, length, 0.002, rate_) * sineTurns(turns);
        }
    }

    // A short burst of noise over a 185 Hz body; every hit is the same, as a drum machine's.
    void snare(std::size_t start, std::size_t room) {
        const std::size_t length = hitLength(0.08, room);
        Noise noise;
        for (std::size_t i = 0; i < length; ++i) {
            const double body = 0.5 * sineTurns(185.0 * static_cast<double>(i) / rate_);
            mix_[start + i] += kSnareGain * envelope(i, length, 0.001, rate_) * (0.7 * noise.next() + body);
        }
    }

    // A closed cymbal tick: three close, unrelated high partials. Noise would cost the low
    // encoding several times the bytes of these tones.
    void hat(std::size_t start, std::size_t room) {
        const std::size_t length = hitLength(0.04, room);
        for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / rate_;
            const double metal = sineTurns(3700.0 * t) + sineTurns(4900.0 * t) + sineTurns(6100.0 * t);
            mix_[start + i] += kHatGain * envelope(i, length, 0.001, rate_) * metal / 3;
        }
    }

    std::vector<double> normalised() {
        double energy = 0;
        for (double s : mix_) energy += s * s;
        const double scale = score_.rms / std::sqrt(energy / static_cast<double>(mix_.size()));
        for (double& s : mix_) s *= scale;
        return std::move(mix_);
    }

    const Score& score_;
    const double rate_;
    double beatSeconds_ = 0.5;
    std::size_t bars_ = 0;
    std::size_t barFrames_ = 0;
    std::vector<double> mix_;
};

}  // namespace

std::vector<double> renderTune(const Score& score, double rate) { return Renderer(score, rate).render(); }

}  // namespace tools::audio
