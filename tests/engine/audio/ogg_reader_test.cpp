/*
 * Checks Ogg Vorbis reading by encoding a generated tone in memory and decoding it again, so no
 * recorded sound is needed. The intact stream must come back with its exact length and nearly its
 * samples, while cut, altered or joined copies must give an error that starts with the name passed
 * in. The last test writes bytes to a temporary folder and goes through loadSoundFile, which
 * chooses a decoder by content. The tone is the same on each call, so tests can generate it again
 * for comparison.
 */
#include "engine/audio/ogg_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/sound_file_reader.h"
#include "tools/audio/vorbis_encoder.h"

namespace engine {
namespace {

constexpr int kToneRate = 22050;

// A 440 Hz tone, half a second, fading in and out.
std::vector<std::int16_t> tone() {
    std::vector<std::int16_t> samples(kToneRate / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Half a sine wave over the whole length: 0 at the first sample, 1 in the middle and
        // almost 0 at the last, so the tone has no abrupt edges.
        const double fade = std::sin(3.14159265 * static_cast<double>(i) / static_cast<double>(samples.size()));
        // The peak of 12000 stays well inside the 16-bit range, so the cast cannot overflow.
        samples[i] = static_cast<std::int16_t>(12000.0 * fade * std::sin(2 * 3.14159265 * 440.0 * i / kToneRate));
    }
    return samples;
}

TEST(OggReader, DecodesWhatTheEncoderWroteAndTimesItWithoutDecoding) {
    const auto pcm = tone();
    const auto bytes = tools::audio::encodeVorbis(pcm, kToneRate, 0.1f);
    ASSERT_GT(bytes.size(), 100u);
    // The tone has 11025 samples, or 22050 bytes as PCM, so the limit is a fifth of that: 4410
    // bytes.
    EXPECT_LT(bytes.size(), pcm.size() * 2 / 5) << "far smaller than the same sound as 16-bit PCM";

    const auto decoded = decodeOgg(bytes, "tone.ogg");
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const AudioClip& clip = *decoded.clip;
    EXPECT_EQ(clip.name(), "tone.ogg");
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.sampleRate(), kToneRate);
    // This has to stop the test on failure, since the loop below indexes the decoded samples by
    // the original's length.
    ASSERT_EQ(clip.frames(), pcm.size()) << "the exact length, not rounded to a block";
    double error = 0, signal = 0;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // Dividing by 32768 brings the 16-bit value to the decoder's scale of -1 to 1.
        const double want = pcm[i] / 32768.0;
        error += (clip.samples()[i] - want) * (clip.samples()[i] - want);
        signal += want * want;
    }
    // Vorbis is lossy, so energies are compared instead of single samples; 15 dB means the signal
    // has about 32 times the energy of the error.
    EXPECT_GT(10 * std::log10(signal / error), 15.0) << "signal to noise in dB";

    const auto timed = decodeOgg(bytes, "tone.ogg", SoundContent::LengthOnly);
    ASSERT_TRUE(timed.ok()) << timed.error;
    EXPECT_FALSE(timed.clip->hasSamples());
    EXPECT_EQ(timed.clip->frames(), clip.frames());
    EXPECT_EQ(timed.clip->sampleRate(), kToneRate);
}

TEST(OggReader, RefusesWhatIsNotOggVorbisAndCutFilesWithAClearMessage) {
    const auto good = tools::audio::encodeVorbis(tone(), kToneRate, 0.1f);
    const std::vector<std::uint8_t> riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    auto flipped = good;
    // One changed bit near the end falls in the last page, so the earlier pages still pass and the
    // error must name page 2.
    flipped[flipped.size() - 20] ^= 0x01;
    auto twice = good;
    twice.insert(twice.end(), good.begin(), good.end());
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not an Ogg Vorbis file"},
        {"a WAV file", riff, "not an Ogg Vorbis file"},
        {"the capture pattern only", {'O', 'g', 'g', 'S'}, "truncated inside page 0"},
        {"headers cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 200), "truncated inside page 1"},
        {"the last page cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 10), "truncated inside page"},
        {"a flipped byte", flipped, "page 2 is damaged (checksum)"},
        {"two files end to end", twice, "data after the end of the stream"},
    };
    // Both modes run on each case: asking only for the length must not skip the checks.
    for (const Case& c : cases)
        for (SoundContent content : {SoundContent::Samples, SoundContent::LengthOnly}) {
            const auto result = decodeOgg(c.bytes, "sound.ogg", content);
            EXPECT_FALSE(result.ok()) << c.name;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the message may go on with more detail.
            EXPECT_EQ(result.error.rfind("sound.ogg: " + c.error, 0), 0u) << c.name << ": " << result.error;
        }
}

// Every cut and many damaged bytes of a good file are refused before the decoder sees them; the
// sanitizers catch any read outside the bytes.
TEST(OggReader, DamagedFilesAreReadOrRefusedNeverReadOutOfBounds) {
    const auto good = tools::audio::encodeVorbis(tone(), kToneRate, 0.1f);
    // The length stays below the full size, so each pass is a real cut, beginning with an empty
    // input.
    for (std::size_t length = 0; length < good.size(); length += 7) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        const auto result = decodeOgg(cut, "cut.ogg");
        EXPECT_FALSE(result.ok()) << "length " << length;
        EXPECT_FALSE(result.error.empty()) << "length " << length;
    }
    for (std::size_t at = 0; at < good.size(); at += 3) {
        auto damaged = good;
        // XOR with a nonzero value changes the byte whatever it was, so no pass tests an undamaged
        // file by accident.
        damaged[at] ^= 0x5A;
        const auto result = decodeOgg(damaged, "damaged.ogg");
        EXPECT_FALSE(result.ok()) << "byte " << at;
        EXPECT_FALSE(result.error.empty()) << "byte " << at;
    }
}

// The file loader goes by the first bytes, not the name.
TEST(SoundFileReader, PicksTheDecoderByContentAndNamesTheFileWhenItCannot) {
    const std::string folder = ::testing::TempDir();
    const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(folder + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return folder + name;
    };
    const auto ogg = loadSoundFile(write("named_wrongly.wav", tools::audio::encodeVorbis(tone(), kToneRate, 0.1f)));
    ASSERT_TRUE(ogg.ok()) << ogg.error;
    EXPECT_EQ(ogg.clip->frames(), tone().size());

    const std::vector<std::uint8_t> wav = {
        'R', 'I',  'F',  'F', 0, 0,    0,    0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0, 0, 0, 1, 0,    1,
        0,   0x22, 0x56, 0,   0, 0x44, 0xAC, 0, 0,   2,   0,   16,  0,   'd', 'a', 't', 'a', 2, 0, 0, 0, 0x00, 0x40};
    const auto pcm = loadSoundFile(write("named_wrongly.ogg", wav));
    ASSERT_TRUE(pcm.ok()) << pcm.error;
    // Comparing whole vectors also fixes the count at one sample, and 0.5 is exact as a float, so
    // no tolerance is needed.
    EXPECT_EQ(pcm.clip->samples(), std::vector<float>{0.5f});

    const std::string text = write("notes.ogg", {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(loadSoundFile(text).error, text + ": not an Ogg Vorbis or WAV file");
    // A file that cannot be opened is reported in the result's error, not thrown.
    EXPECT_EQ(loadSoundFile("/nonexistent/folder/sound.ogg").error,
              "/nonexistent/folder/sound.ogg: cannot open the file");
}

}  // namespace
}  // namespace engine
