// The tune notation of tools/audio: where a score's notes sound, at what pitch, and how a
// score that does not read is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/audio/tune.h"

namespace {

using tools::audio::Score;

constexpr double kRate = 8000;
const std::string kQuiet = ". . . . . . . .";

// One bar at 120 beats a minute (an eighth is 0.25 s) with nothing in it but `melody`.
Score oneBar(const std::string& melody, double swing = 0.5) {
    Score score;
    score.beatsPerMinute = 120;
    score.swing = swing;
    score.bass = kQuiet;
    score.comp = kQuiet;
    score.groove = score.fill = {kQuiet, kQuiet, kQuiet};
    score.sections = {{"A", {"C"}, {melody}}};
    score.form = {"A"};
    return score;
}

double rms(const std::vector<double>& mix, double from, double to) {
    const auto begin = static_cast<std::size_t>(from * kRate), end = static_cast<std::size_t>(to * kRate);
    double energy = 0;
    for (std::size_t i = begin; i < end; ++i) energy += mix[i] * mix[i];
    return std::sqrt(energy / static_cast<double>(end - begin));
}

TEST(TuneNotation, NotesSoundInTheirSlotsAtTheirPitchAndTheTuneHasItsLevel) {
    const Score score = oneBar(". A4 - - . . . .");  // from the second eighth, held through the fourth
    const auto mix = tools::audio::renderTune(score, kRate);
    ASSERT_EQ(mix.size(), 16000u);  // four beats of 0.5 s
    EXPECT_NEAR(rms(mix, 0, 2), score.rms, 1e-9);
    EXPECT_EQ(rms(mix, 0, 0.25), 0.0);
    EXPECT_GT(rms(mix, 0.25, 1.0), 0.05);
    EXPECT_EQ(rms(mix, 1.0, 2.0), 0.0);
    // A4 is 440 Hz: two zero crossings a period over the first 0.2 s of the note.
    int crossings = 0;
    for (std::size_t i = 2000; i < 3600; ++i) crossings += (mix[i] < 0) != (mix[i + 1] < 0);
    EXPECT_NEAR(crossings, 2 * 440 * 0.2, 2);
    EXPECT_EQ(mix.front(), 0.0);
    EXPECT_LT(std::abs(mix.back()), 1e-12);
}

TEST(TuneNotation, SwingLengthensTheFirstEighthOfEachBeat) {
    // With a swing of 0.75 the second eighth of a 0.5 s beat starts at 0.375 s and lasts 0.125 s.
    const auto mix = tools::audio::renderTune(oneBar(". A4 . . . . . .", 0.75), kRate);
    EXPECT_EQ(rms(mix, 0, 0.374), 0.0);
    EXPECT_GT(rms(mix, 0.376, 0.45), 0.05);
    EXPECT_EQ(rms(mix, 0.5, 2.0), 0.0);
}

TEST(TuneNotation, TheBassPlaysItsFigureOnEachBarsChord) {
    // Bar 1 on Am plays its root, A2 (110 Hz); bar 2 on C its root C3 (130.8 Hz), then its
    // fifth G3 (196 Hz): a root sits between E2 and D#3.
    Score score = oneBar(kQuiet);
    score.bass = "1 - - - 5 - - -";
    score.sections = {{"A", {"Am", "C"}, {kQuiet, kQuiet}}};
    const auto mix = tools::audio::renderTune(score, kRate);
    const auto strength = [&](double from, double hz) {  // the mix's component at `hz` over 0.5 s
        double re = 0, im = 0;
        const auto begin = static_cast<std::size_t>(from * kRate);
        for (std::size_t i = 0; i < 4000; ++i) {
            const double phase = 2 * M_PI * hz * static_cast<double>(i) / kRate;
            re += mix[begin + i] * std::cos(phase);
            im += mix[begin + i] * std::sin(phase);
        }
        return std::hypot(re, im);
    };
    EXPECT_GT(strength(0.0, 110.0), 5 * strength(0.0, 98.0));
    EXPECT_GT(strength(2.0, 130.8), 5 * strength(2.0, 110.0));
    EXPECT_GT(strength(3.0, 196.0), 5 * strength(3.0, 130.8));
    EXPECT_GT(strength(3.0, 196.0), 5 * strength(3.0, 98.0));  // not an octave low
}

TEST(TuneNotation, ARepeatedSectionRepeatsSampleForSample) {
    // At 129 beats a minute a bar is no whole number of frames; each bar still starts on the
    // same frame of its own, so the two A sections are the same samples.
    Score score = oneBar(". E5 - G5 . C6 - .", 0.6);
    score.beatsPerMinute = 129;
    score.bass = "1 . 5 . 8 - 3 .";
    score.comp = ". x . x . x . x";
    score.groove = {"x . . . x . . .", ". . x . . . x .", "x x x x x x x x"};
    score.fill = {"x . . x x . x x", ". . x . x x x x", "x x x x . . . ."};
    score.sections = {{"A", {"C", "Am"}, {". E5 - G5 . C6 - .", "A5 - G5 E5 C5 - E5 -"}},
                      {"B", {"F"}, {"F5 - A5 - C6 - A5 F5"}}};
    score.form = {"A", "B", "A"};
    const auto mix = tools::audio::renderTune(score, kRate);
    const std::size_t bar = mix.size() / 5;
    ASSERT_EQ(mix.size(), 5 * bar);
    for (std::size_t i = 0; i < 2 * bar; ++i) ASSERT_EQ(mix[i], mix[3 * bar + i]) << "frame " << i;
}

TEST(TuneNotation, AScoreThatDoesNotReadIsRefusedNamingWhere) {
    struct Case {
        const char* what;
        Score score;
        const char* message;
    };
    Score missingSection = oneBar(kQuiet);
    missingSection.form = {"A", "B"};
    Score unevenSection = oneBar(kQuiet);
    unevenSection.sections[0].chords.push_back("G");
    Score badChord = oneBar(kQuiet);
    badChord.sections[0].chords = {"Hm"};
    Score badDegree = oneBar(kQuiet);
    badDegree.bass = "1 . 4 . . . . .";
    Score badDrum = oneBar(kQuiet);
    badDrum.groove.snare = ". . o . . . . .";
    const Case cases[] = {
        {"seven slots", oneBar("C5 . . . . . ."), "section A bar 1 melody: \"C5 . . . . . .\" has 7 slots"},
        {"no such note", oneBar("C5 . H5 . . . . ."), "no note H"},
        {"no octave", oneBar("C . . . . . . ."), "\"C\" is not a note"},
        {"a hold with nothing to hold", oneBar("- C5 . . . . . ."), "cannot start by holding"},
        {"a section the form names but nobody wrote", missingSection, "no section \"B\""},
        {"more chords than melody bars", unevenSection, "section A: needs as many chords"},
        {"a chord that is no chord", badChord, "section A bar 1: no note H"},
        {"a degree the bass lacks", badDegree, "\"4\" is not a degree"},
        {"a drum mark that is no hit", badDrum, "snare: \"o\" is neither x nor ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            tools::audio::renderTune(c.score, kRate);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
