/*
 * Checks decodeWav against WAV files assembled in memory. A small builder appends little-endian
 * fields and chunks to a byte vector, and the tests pass that vector to the decoder under a file
 * name. They then compare either the resulting clip or the exact error text. Good files,
 * single-fault files and mechanically damaged files are covered in turn. Decoding for length only
 * is held to the same facts and the same refusals as decoding with samples.
 */
#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// Builds WAV bytes chunk by chunk, so each case states only what it changes.
struct WavBytes {
    // The file so far. Every builder method appends here and returns the builder, so the order of
    // calls is the order of chunks in the file.
    std::vector<std::uint8_t> bytes;

    // Copies exactly four characters without a terminator, so shorter chunk names carry their
    // trailing space, as in "fmt " and "cue ".
    WavBytes& tag(const char* t) {
        bytes.insert(bytes.end(), t, t + 4);
        return *this;
    }
    // Low byte first, and bits above the sixteenth are dropped: 22050 is 0x5622 and is written as
    // 22 56.
    WavBytes& u16(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    WavBytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    WavBytes& header() { return tag("RIFF").u32(0).tag("WAVE"); }  // size left 0: readers must not trust it
    // A negative blockAlign means the consistent value: 2 channels of 16 bits give 2 * 16 / 8 = 4
    // bytes a frame, and at 22050 Hz a byte rate of 88200. Passing a value explicitly builds a
    // header that contradicts itself.
    WavBytes& fmt(int formatTag, int channels, int rate, int bits, int blockAlign = -1) {
        if (blockAlign < 0) blockAlign = channels * bits / 8;
        return tag("fmt ")
            .u32(16)
            .u16(formatTag)
            .u16(channels)
            .u32(rate)
            .u32(rate * blockAlign)
            .u16(blockAlign)
            .u16(bits);
    }
    // Needs no padding byte, because 16-bit samples always add up to an even number of bytes.
    WavBytes& data(const std::vector<std::int16_t>& samples, int declaredBytes = -1) {
        tag("data").u32(declaredBytes < 0 ? static_cast<std::uint32_t>(samples.size() * 2) : declaredBytes);
        for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
        return *this;
    }
    // The declared size leaves out the padding: a size of 5 is written as 5 but followed by 6
    // filler bytes. A reader that steps by the declared size alone would look for the next chunk
    // one byte early.
    WavBytes& chunk(const char* name, std::uint32_t size) {
        tag(name).u32(size);
        bytes.insert(bytes.end(), size + (size & 1u), 0xAB);
        return *this;
    }
};

TEST(WavReader, DecodesMonoAndStereoPcmAndSkipsOtherChunks) {
    const std::vector<std::uint8_t> monoBytes = WavBytes().header().fmt(1, 1, 22050, 16).data({0, 16384, -32768, 32767}).bytes;
    const auto mono = decodeWav(monoBytes, "mono.wav");
    ASSERT_TRUE(mono.ok()) << mono.error;
    EXPECT_EQ(mono.clip->name(), "mono.wav");
    EXPECT_EQ(mono.clip->channels(), 1);
    EXPECT_EQ(mono.clip->sampleRate(), 22050);
    // Samples are scaled by 1/32768, so -32768 reaches -1 exactly while 32767 stays just below 1.
    // These values are exact in a float, which allows comparing without a tolerance.
    EXPECT_EQ(mono.clip->samples(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

    // Unknown chunks before and after, one of odd length (padded), and fmt after a LIST chunk.
    const std::vector<std::uint8_t> stereoBytes = WavBytes()
                                                      .header()
                                                      .chunk("LIST", 5)
                                                      .fmt(1, 2, 44100, 16)
                                                      .chunk("fact", 4)
                                                      .data({100, -100, 200, -200, 300, -300})
                                                      .chunk("cue ", 3)
                                                      .bytes;
    const auto stereo = decodeWav(stereoBytes, "stereo.wav");
    ASSERT_TRUE(stereo.ok()) << stereo.error;
    EXPECT_EQ(stereo.clip->channels(), 2);
    EXPECT_EQ(stereo.clip->sampleRate(), 44100);
    ASSERT_EQ(stereo.clip->frames(), 3u);
    // Frame 2 is the last of three, with its left and right values at positions 4 and 5 of the
    // interleaved data.
    EXPECT_FLOAT_EQ(stereo.clip->sample(2, 0), 300.0f / 32768.0f);
    EXPECT_FLOAT_EQ(stereo.clip->sample(2, 1), -300.0f / 32768.0f);
    EXPECT_DOUBLE_EQ(stereo.clip->durationSeconds(), 3.0 / 44100.0);

    // Read for a silent output: the same clip without its samples.
    for (const auto* decoded : {&mono, &stereo}) {
        const auto& clip = *decoded->clip;
        const std::vector<std::uint8_t>& bytes = clip.channels() == 1 ? monoBytes : stereoBytes;
        const auto timed = decodeWav(bytes, clip.name(), SoundContent::LengthOnly);
        ASSERT_TRUE(timed.ok()) << timed.error;
        EXPECT_TRUE(clip.hasSamples());
        EXPECT_FALSE(timed.clip->hasSamples()) << clip.name();
        EXPECT_TRUE(timed.clip->samples().empty());
        EXPECT_EQ(timed.clip->name(), clip.name());
        EXPECT_EQ(timed.clip->channels(), clip.channels());
        EXPECT_EQ(timed.clip->sampleRate(), clip.sampleRate());
        // The frame count has to survive without samples, so it cannot be taken from the size of
        // the sample vector, which is empty here.
        EXPECT_EQ(timed.clip->frames(), clip.frames());
    }
}

TEST(WavReader, RejectsWhatItCannotPlayWithAClearMessage) {
    const std::vector<std::int16_t> someSamples = {1, 2, 3, 4};
    // Plain auto copies the builder out of the chain; a reference would dangle once the temporary
    // is gone. Removing one byte leaves 7 bytes of data under a declared 8.
    auto withoutLastByte = WavBytes().header().fmt(1, 1, 22050, 16).data(someSamples);
    withoutLastByte.bytes.pop_back();
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    // Some rows break more than one rule, so they also fix which check answers first: the float
    // row has 32-bit samples too, yet the format must be the one reported. In the last row, 3
    // samples make 6 bytes, which is one 4-byte frame and half of another.
    const std::vector<Case> cases = {
        {"empty file", {}, "not a RIFF/WAVE file"},
        {"bad header", WavBytes().tag("RIFX").u32(0).tag("WAVE").fmt(1, 1, 22050, 16).data(someSamples).bytes,
         "not a RIFF/WAVE file"},
        {"not wave", WavBytes().tag("RIFF").u32(0).tag("AVI ").bytes, "not a RIFF/WAVE file"},
        {"float samples", WavBytes().header().fmt(3, 1, 22050, 32).data(someSamples).bytes,
         "unsupported sample format 3 (only 16-bit PCM is supported)"},
        {"8-bit samples", WavBytes().header().fmt(1, 1, 22050, 8).data(someSamples).bytes,
         "unsupported sample size of 8 bits (only 16-bit PCM is supported)"},
        {"six channels", WavBytes().header().fmt(1, 6, 22050, 16).data(someSamples).bytes,
         "unsupported channel count 6 (only mono and stereo are supported)"},
        {"zero rate", WavBytes().header().fmt(1, 1, 0, 16).data(someSamples).bytes, "implausible sample rate 0"},
        {"wrong block align", WavBytes().header().fmt(1, 2, 22050, 16, 2).data(someSamples).bytes,
         "block alignment 2 does not match 2 channels of 16 bits"},
        {"short fmt", WavBytes().header().tag("fmt ").u32(8).u32(0).u32(0).data(someSamples).bytes,
         "fmt chunk is too short"},
        {"no fmt", WavBytes().header().data(someSamples).bytes, "no fmt chunk"},
        {"no data", WavBytes().header().fmt(1, 1, 22050, 16).chunk("LIST", 4).bytes, "no data chunk"},
        {"truncated data", withoutLastByte.bytes, "truncated: data chunk holds 8 bytes but only 7 remain"},
        {"partial frame", WavBytes().header().fmt(1, 2, 22050, 16).data({1, 2, 3}).bytes,
         "truncated: data chunk ends inside a sample frame"},
    };
    for (const Case& c : cases)
        for (SoundContent content : {SoundContent::Samples, SoundContent::LengthOnly}) {
            // Both modes must refuse with the same words, so a sound that fails with samples
            // cannot pass when only its length is wanted.
            const auto result = decodeWav(c.bytes, "sound.wav", content);
            EXPECT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.error, "sound.wav: " + c.error) << c.name;
        }
}

// Every cut and every flipped byte of a good file is either read or refused; the sanitizers
// catch any read outside the bytes.
TEST(WavReader, DamagedFilesNeverReadOutOfBounds) {
    const auto good = WavBytes().header().chunk("LIST", 3).fmt(1, 2, 22050, 16).data({1, -2, 3, -4, 5, -6}).bytes;
    for (std::size_t length = 0; length < good.size(); ++length) {
        // Each cut gets a vector of its own. A mere view into the whole file would let a read past
        // the cut land on valid bytes and go unnoticed.
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        const auto result = decodeWav(cut, "cut.wav");
        // Either outcome is accepted, but the result must agree with itself: a clip comes with no
        // error text, and a refusal always has one.
        EXPECT_NE(result.ok(), !result.error.empty()) << "length " << length;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        // In the top byte of a chunk size, 0xFF makes a length that is negative if taken as
        // signed, and 0x7F one close to the largest signed value; both tempt bounds arithmetic to
        // overflow.
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
            // Starts from the good file each time, so exactly one position is overwritten. Where
            // the byte already held the value, the file is unchanged and simply reads.
            auto damaged = good;
            damaged[at] = value;
            const auto result = decodeWav(damaged, "damaged.wav");
            EXPECT_NE(result.ok(), !result.error.empty()) << "byte " << at;
        }
    }
}

}  // namespace
}  // namespace engine
