// The committed sounds in assets/audio must be what brannock-make-audio writes today: each
// decodes to the generator's samples, as closely as the Vorbis encoding keeps them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/sound_file_reader.h"
#include "tools/audio/game_sounds.h"

namespace {

bool isTune(const tools::audio::GeneratedSound& sound) { return sound.kind == tools::audio::SoundKind::Tune; }

// BRANNOCK_ASSETS wins over the folder compiled in as BRANNOCK_ASSETS_DIR. The trailing slash lets
// callers append a bare file name.
std::string audioFolder() {
    const char* assets = std::getenv("BRANNOCK_ASSETS");
    return std::string(assets ? assets : BRANNOCK_ASSETS_DIR) + "/audio/";
}

TEST(SoundAssets, CommittedFilesAreTheGeneratorsOutput) {
    const auto sounds = tools::audio::makeGameSounds();
    ASSERT_FALSE(sounds.empty());
    std::uintmax_t totalBytes = 0;
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.fileName);
        const std::string path = audioFolder() + sound.fileName;
        const auto committed = engine::loadSoundFile(path);
        ASSERT_TRUE(committed.ok()) << committed.error;
        ASSERT_EQ(committed.clip->frames(), sound.samples.size())
            << "assets/audio/" << sound.fileName << " is not the generator's output; run brannock-make-audio";
        double error = 0, signal = 0;
        for (std::size_t i = 0; i < sound.samples.size(); ++i) {
            const double want = sound.samples[i] / 32768.0;
            const double got = committed.clip->samples()[i];
            error += (got - want) * (got - want);
            signal += want * want;
        }
        EXPECT_GT(10 * std::log10(signal / error), 12.0)
            << "decoded signal to noise in dB; assets/audio/" << sound.fileName
            << " is not the generator's output; run brannock-make-audio";
        const std::uintmax_t bytes = std::filesystem::file_size(path);
        // A tune is long by design, so it is held to its encoding instead of a length: at most
        // 2 KB per second of music.
        if (isTune(sound)) {
            EXPECT_LT(bytes, 2048 * committed.clip->durationSeconds());
        }
        totalBytes += bytes;
    }
    // The page downloads every sound before the first frame.
    EXPECT_LT(totalBytes, 200u * 1024);
}

// Each sound loads as a clip of a sensible length, is not silent, and a loopable one joins
// its end to its start without a jump. A cue is short; a tune is a loop of 20 s or more, so
// that a race does not hear the same few bars over and over, and at most 40 s (its bytes).
TEST(SoundAssets, SoundsLoadAndLoopsJoinSmoothly) {
    for (const auto& sound : tools::audio::makeGameSounds()) {
        SCOPED_TRACE(sound.fileName);
        const auto loaded = engine::loadSoundFile(audioFolder() + sound.fileName);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const engine::AudioClip& clip = *loaded.clip;
        EXPECT_EQ(clip.channels(), 1);
        if (isTune(sound)) {
            EXPECT_TRUE(sound.loopable);
            EXPECT_GE(clip.durationSeconds(), 20.0);
            EXPECT_LE(clip.durationSeconds(), 40.0);
        } else {
            EXPECT_GT(clip.durationSeconds(), 0.3);
            EXPECT_LT(clip.durationSeconds(), 8.0);
        }
        EXPECT_EQ(clip.sampleRate(), sound.encoding().sampleRate);
        float peak = 0;
        for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 1.0f);  // headroom: nothing clips
        if (sound.loopable) {
            const float first = clip.samples().front();
            const float last = clip.samples().back();
            EXPECT_LT(std::abs(last - first), 0.05f);
        }
    }
}

}  // namespace
