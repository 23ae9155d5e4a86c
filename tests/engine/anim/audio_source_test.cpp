// Audio sources headless: the null output's clock is game time, so a clip "plays" for exactly
// its length of game time.
#include "engine/audio/source/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_file_reader.h"
#include "engine/audio/source/audio_engine.h"
#include "engine/core/asset_directory.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// A silent mono clip of `seconds` at 1 kHz.
std::shared_ptr<AudioClipAsset> clipOf(double seconds) {
    // The cast drops any fraction of a sample, so 0.5 s gives 500 samples, which at one channel
    // and 1000 per second last 0.5 s again.
    auto samples = std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f);
    return std::make_shared<AudioClipAsset>("test", std::make_shared<AudioClip>("test", 1, 1000, std::move(samples)));
}

// Each test gets its own world with one source in it, while the audio engine is a single instance
// shared by them all. Members are built in the order declared: the object needs the world and the
// source needs the object, so the order must stay.
class AudioSourceTest : public ::testing::Test {
protected:
    World world;
    GameObject& object = world.createObject("Speaker");
    AudioSource& source = object.addComponent<AudioSource>();
    // At a tenth of a second per frame, frame counts in the tests read directly as tenths of game
    // time.
    AudioSourceTest() { world.setFrameDuration(0.1f); }
};

TEST_F(AudioSourceTest, PlayingEndsAfterTheClipsLengthOfGameTime) {
    source.clip = clipOf(0.5);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    world.runFrames(4);  // 0.4 s
    EXPECT_TRUE(source.isPlaying());
    // Two more frames reach 0.6 s, a whole frame past the end, so rounding in the summed 0.1f
    // steps cannot decide the result.
    world.runFrames(2);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Play();
    // Twenty frames are 2 s, four times round the 0.5 s clip.
    world.runFrames(20);
    EXPECT_TRUE(source.isPlaying()) << "a looping clip keeps playing";
    source.Stop();
    // A source can take up a loop again during a frame, so one is run here to show that Stop
    // prevents it.
    world.runFrame();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, TimeScaleZeroHoldsTheClip) {
    source.clip = clipOf(0.2);
    source.Play();
    world.time().setTimeScale(0);
    // At normal speed these ten frames would be 1 s, five times the clip's length.
    world.runFrames(10);
    EXPECT_TRUE(source.isPlaying());
    world.time().setTimeScale(1);
    world.runFrames(3);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledSourceDoesNotPlay) {
    source.clip = clipOf(5);
    source.Play();
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    // Capturing starts after the source was disabled, and the whole list is compared below, so the
    // refused Play must log exactly this one line.
    LogCapture log;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"AudioSource on Speaker: cannot play while disabled"});

    source.setEnabled(true);  // playOnAwake starts it again on every switch-on
    EXPECT_TRUE(source.isPlaying());
    // Here the object is switched off, not the component, and the source must fall silent just the
    // same.
    object.setActive(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipWithoutCountingAsPlaying) {
    // isPlaying follows the source's own clip, so a one-shot leaves it false even while it sounds.
    source.PlayOneShot(clipOf(1));
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(nullptr);  // nothing to play: ignored
    source.clip = nullptr;
    source.Play();  // no clip: stops, as a source with its clip cleared does
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioClipAsset, LoadsSharedClipsAndRejectsMissingFiles) {
    auto first = AudioClipAsset::loadAsset("audio/coins.ogg");
    auto again = AudioClipAsset::loadAsset("audio/coins.ogg");
    // This compares pointers: while the first asset is held, a second load of the path must return
    // the same object, not an equal copy.
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->assetPath(), "audio/coins.ogg");
    EXPECT_GT(first->length(), 0);
    EXPECT_THROW(AudioClipAsset::loadAsset("audio/no_such_sound.ogg"), std::runtime_error);
}

// An output that counts as heard, without a device.
class HeardOutput final : public AudioOutput {
public:
    Mixer& mixer() override { return mixer_; }
    // Game time moves nothing here; sound advances only when a test calls mix on the mixer.
    void update(double) override {}

private:
    Mixer mixer_;
};

TEST(AudioClipAsset, HeadlessClipsKeepTheirLengthAndGetTheirSamplesWhenAnOutputIsHeard) {
    // Reading the file directly, not through the asset, gives a fully decoded reference to compare
    // with.
    const AudioClipPtr full = loadSoundFile(assetPath("audio/win.ogg")).clip;
    ASSERT_TRUE(full && full->hasSamples());
    const std::vector<float>& decoded = full->samples();
    // This must come before the load, because the output in place at that moment decides whether a
    // short clip gets its samples.
    AudioEngine::instance().setOutput(nullptr);  // the silent headless output
    auto held = AudioClipAsset::loadAsset("audio/win.ogg");
    EXPECT_FALSE(held->clip()->hasSamples());
    // A frame holds one sample per channel, so frames times channels must match the interleaved
    // sample count.
    EXPECT_EQ(held->clip()->frames() * static_cast<size_t>(held->clip()->channels()), decoded.size());

    AudioEngine::instance().setOutput(std::make_unique<HeardOutput>());
    EXPECT_EQ(held->clip()->samples(), decoded) << "the held clip got its samples";
    auto loud = AudioClipAsset::loadAsset("audio/loss.ogg");
    EXPECT_TRUE(loud->clip()->hasSamples()) << "loaded while heard";

    AudioEngine::instance().setOutput(nullptr);
    // Dropping the last reference makes the next load start anew; otherwise it would return this
    // clip, which already has its samples.
    held.reset();
    EXPECT_FALSE(AudioClipAsset::loadAsset("audio/win.ogg")->clip()->hasSamples()) << "loaded afresh, headless";
    EXPECT_EQ(AudioClipAsset::loadAsset("audio/loss.ogg"), loud) << "a held clip stays as it is";
}

// A tune is decoded when it first plays, not when it loads or an output is heard; once it
// plays, the mixer has its samples.
TEST_F(AudioSourceTest, ALongClipIsDecodedWhenItFirstPlays) {
    const AudioClipPtr full = loadSoundFile(assetPath("audio/tune_sunny_road.ogg")).clip;
    // The tune has to be longer than the threshold, or nothing below would exercise decoding on
    // play.
    ASSERT_TRUE(full && full->durationSeconds() > AudioClipAsset::kDecodeOnPlaySeconds);
    AudioEngine::instance().setOutput(std::make_unique<HeardOutput>());
    auto tune = AudioClipAsset::loadAsset("audio/tune_sunny_road.ogg");
    EXPECT_TRUE(tune->decodesOnPlay());
    EXPECT_FALSE(tune->clip()->hasSamples()) << "loaded while heard";
    EXPECT_EQ(tune->clip()->frames(), full->frames());
    // An output change fills in short clips that are held, but must pass over one that decodes on
    // play.
    AudioEngine::instance().setOutput(std::make_unique<HeardOutput>());
    EXPECT_FALSE(tune->clip()->hasSamples()) << "held when another output came";
    auto cue = AudioClipAsset::loadAsset("audio/win.ogg");
    EXPECT_TRUE(cue->clip()->hasSamples()) << "a short clip is decoded as it loads";

    auto playing = std::make_unique<HeardOutput>();
    // The reference is taken before the output is moved into the engine. Moving the pointer leaves
    // the output where it is, so the reference stays good while the engine keeps that output.
    Mixer& playingMixer = playing->mixer();
    AudioEngine::instance().setOutput(std::move(playing));
    source.clip = tune;
    source.Play();
    EXPECT_EQ(tune->clip()->samples(), full->samples());
    // The mixer writes interleaved stereo, so 4800 frames need 9600 floats.
    std::vector<float> out(2 * 4800);
    playingMixer.mix(out.data(), 4800);
    float peak = 0;
    for (float sample : out) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.05f) << "the tune is heard";
    // The engine outlives this test, so the silent output is put back; playingMixer must not be
    // used from here on.
    AudioEngine::instance().setOutput(nullptr);
}

TEST(AudioEngine, MasterVolumeIsClampedAndSurvivesAnOutputChange) {
    AudioEngine& engine = AudioEngine::instance();
    engine.setMasterVolume(2);
    EXPECT_EQ(engine.masterVolume(), 1.0f);
    engine.setMasterVolume(0.25f);
    engine.setOutput(nullptr);  // back to a fresh silent output
    EXPECT_EQ(engine.mixer().masterVolume(), 0.25f);
    // The volume belongs to the shared engine and would otherwise carry over into later tests.
    engine.setMasterVolume(1);
}

TEST_F(AudioSourceTest, SourceFollowsTheEngineToANewOutput) {
    source.clip = clipOf(1);
    source.Play();
    // Even when the output is already silent, passing null installs a fresh one, on which this
    // source has nothing playing yet.
    AudioEngine::instance().setOutput(nullptr);
    EXPECT_FALSE(source.isPlaying()) << "its sound belonged to the old output";
    source.Play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, ALoopThatWasPlayingGoesOnFromANewOutput) {
    source.clip = clipOf(1);
    source.loop = true;
    source.Play();
    AudioEngine::instance().setOutput(nullptr);
    EXPECT_FALSE(source.isPlaying());
    // The loop is not resumed inside setOutput but by the source during the next frame, hence
    // false before this line and true after it.
    world.runFrame();
    EXPECT_TRUE(source.isPlaying()) << "the loop goes on from the new output";

    source.Stop();
    AudioEngine::instance().setOutput(nullptr);
    world.runFrame();
    EXPECT_FALSE(source.isPlaying()) << "a stopped loop stays stopped";
}

}  // namespace
}  // namespace engine
