// The committed sounds in assets/audio must be exactly what brannock-make-audio writes today.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/wav_reader.h"
#include "engine/audio/wav_writer.h"
#include "tools/audio/game_sounds.h"

namespace {

// BRANNOCK_ASSETS wins over the folder compiled in as BRANNOCK_ASSETS_DIR. The trailing slash lets
// callers append a bare file name.
std::string audioFolder() {
    const char* assets = std::getenv("BRANNOCK_ASSETS");
    return std::string(assets ? assets : BRANNOCK_ASSETS_DIR) + "/audio/";
}

// A file that cannot be opened gives an empty vector rather than an error, so a missing sound
// surfaces as a mismatch when compared.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(SoundAssets, CommittedFilesAreTheGeneratorsOutput) {
    const auto sounds = tools::audio::makeGameSounds();
    // An empty list would skip the loop and meet the size limit with 0 bytes, so the test would
    // pass having compared nothing.
    ASSERT_FALSE(sounds.empty());
    std::size_t totalBytes = 0;
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.fileName);
        const auto expected = engine::encodeWav(sound.samples, 1, tools::audio::kSoundSampleRate);
        const auto committed = readFile(audioFolder() + sound.fileName);
        // Comparing inside EXPECT_TRUE keeps a failure to the message; EXPECT_EQ would also print
        // contents of both byte vectors.
        EXPECT_TRUE(committed == expected)
            << "assets/audio/" << sound.fileName << " is not the generator's output; run brannock-make-audio";
        totalBytes += committed.size();
    }
    EXPECT_LT(totalBytes, 2u * 1024 * 1024);
}

// Each sound loads as a clip of a sensible length, is not silent, and a loopable one joins
// its end to its start without a jump.
TEST(SoundAssets, SoundsLoadAndLoopsJoinSmoothly) {
    for (const auto& sound : tools::audio::makeGameSounds()) {
        SCOPED_TRACE(sound.fileName);
        const auto loaded = engine::loadWavFile(audioFolder() + sound.fileName);
        // ASSERT rather than EXPECT, because the next line dereferences the clip.
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const engine::AudioClip& clip = *loaded.clip;
        EXPECT_EQ(clip.channels(), 1);
        EXPECT_EQ(clip.sampleRate(), tools::audio::kSoundSampleRate);
        EXPECT_GT(clip.durationSeconds(), 0.3);
        EXPECT_LT(clip.durationSeconds(), 8.0);
        float peak = 0;
        for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 1.0f);  // headroom: nothing clips
        if (sound.loopable) {
            // With one channel, the front and back samples are the first and last frames, which
            // meet when the clip repeats.
            const float first = clip.samples().front();
            const float last = clip.samples().back();
            EXPECT_LT(std::abs(last - first), 0.05f);
        }
    }
}

}  // namespace
