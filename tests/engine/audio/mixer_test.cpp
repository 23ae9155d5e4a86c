#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = 48000;

AudioClipPtr clipOf(std::vector<float> samples, int channels = 1, int rate = kRate) {
    return std::make_shared<const AudioClip>("test", channels, rate, std::move(samples));
}

AudioClipPtr constantClip(float value, std::size_t frames) { return clipOf(std::vector<float>(frames, value)); }

// Mixes `frames` frames and returns them interleaved.
std::vector<float> mixFrames(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2, -7.0f);  // poison: every sample must be written
    mixer.mix(out.data(), frames);
    return out;
}

TEST(Mixer, TwoOverlappingClipsAtHalfMasterVolumeSumTheirScaledSamples) {
    // A mono clip from frame 0 and a stereo clip joining at frame 100, on separate channels.
    std::vector<float> mono(300), stereo(2 * 200);
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = std::sin(0.05f * static_cast<float>(i)) * 0.9f;
    for (std::size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = (i % 2 ? -0.6f : 0.8f) * static_cast<float>(i % 7) / 7.0f;

    Mixer mixer(kRate);
    mixer.setMasterVolume(0.5f);
    const ChannelId first = mixer.createChannel();
    const ChannelId second = mixer.createChannel();
    mixer.play(first, clipOf(mono), false);
    std::vector<float> out = mixFrames(mixer, 100);
    mixer.play(second, clipOf(stereo, 2), false);
    const std::vector<float> rest = mixFrames(mixer, 400);
    out.insert(out.end(), rest.begin(), rest.end());

    for (std::size_t f = 0; f < 500; ++f) {
        float left = 0, right = 0;
        if (f < 300) left += mono[f], right += mono[f];
        if (f >= 100 && f < 300) left += stereo[2 * (f - 100)], right += stereo[2 * (f - 100) + 1];
        ASSERT_NEAR(out[2 * f], 0.5f * left, 1e-6f) << "left, frame " << f;
        ASSERT_NEAR(out[2 * f + 1], 0.5f * right, 1e-6f) << "right, frame " << f;
    }
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_FALSE(mixer.isPlaying(second));
}

TEST(Mixer, SumIsClampedAndChannelVolumeScales) {
    Mixer mixer(kRate);
    const ChannelId loud = mixer.createChannel();
    const ChannelId quiet = mixer.createChannel();
    mixer.setChannelVolume(quiet, 0.25f);
    mixer.play(loud, constantClip(0.9f, 10000), false);
    mixer.playOnce(loud, constantClip(0.9f, 10000));
    mixer.play(quiet, constantClip(-0.8f, 10000), false);
    EXPECT_FLOAT_EQ(mixFrames(mixer, 1)[0], 1.0f);  // 0.9 + 0.9 - 0.2 = 1.6, clamped

    // Once the loud voices have faded out only the quiet channel remains.
    mixer.stop(loud);
    const auto tail = mixFrames(mixer, mixer.rampFrames() + 2);
    EXPECT_FLOAT_EQ(tail[tail.size() - 2], -0.2f);
    EXPECT_FLOAT_EQ(tail[tail.size() - 1], -0.2f);
}

TEST(Mixer, PlayOnceOverlayDoesNotStopTheChannelClip) {
    Mixer mixer(kRate);
    const ChannelId source = mixer.createChannel();
    mixer.play(source, constantClip(0.25f, 64), true);
    mixFrames(mixer, 10);
    mixer.playOnce(source, constantClip(0.5f, 100), 0.5f);
    EXPECT_TRUE(mixer.isPlaying(source));

    const auto during = mixFrames(mixer, 100);
    for (std::size_t f = 0; f < 100; ++f) ASSERT_FLOAT_EQ(during[2 * f], 0.5f) << "frame " << f;  // 0.25 + 0.5 * 0.5
    const auto after = mixFrames(mixer, 200);
    for (std::size_t f = 0; f < 200; ++f) ASSERT_FLOAT_EQ(after[2 * f], 0.25f) << "frame " << f;
    EXPECT_TRUE(mixer.isPlaying(source));

    // An overlay alone does not make the channel "playing", and play keeps a running overlay.
    const ChannelId effects = mixer.createChannel();
    mixer.playOnce(effects, constantClip(0.1f, 1000));
    mixFrames(mixer, 1);
    EXPECT_FALSE(mixer.isPlaying(effects));
    mixer.play(effects, constantClip(0.2f, 1000), false);
    EXPECT_NEAR(mixFrames(mixer, 1)[0], 0.25f + 0.1f + 0.2f, 1e-6f);
}

// Every way of cutting a sounding clip short fades it out: no step between consecutive output
// samples is larger than the ramp step, and the cut sound is gone once the ramp has run.
TEST(Mixer, CuttingASoundShortRampsToSilence) {
    struct Case {
        std::string name;
        std::function<void(Mixer&, ChannelId)> cut;
        bool stillPlaying;
        float endLevel;  // what is left once the ramp has run
    };
    const std::vector<Case> cases = {
        {"stop", [](Mixer& m, ChannelId c) { m.stop(c); }, false, 0.0f},
        // Replacing the clip leaves the overlay running.
        {"replace by a silent clip", [](Mixer& m, ChannelId c) { m.play(c, constantClip(0.0f, 100000), false); }, true,
         0.1f},
        {"play nothing", [](Mixer& m, ChannelId c) { m.play(c, nullptr, false); }, false, 0.0f},
        {"destroy channel", [](Mixer& m, ChannelId c) { m.destroyChannel(c); }, false, 0.0f},
        {"master volume to 0", [](Mixer& m, ChannelId) { m.setMasterVolume(0.0f); }, true, 0.0f},
        {"channel volume to 0", [](Mixer& m, ChannelId c) { m.setChannelVolume(c, 0.0f); }, true, 0.0f},
    };
    const float level = 0.8f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(kRate);
        const ChannelId channel = mixer.createChannel();
        mixer.play(channel, constantClip(level, 1000), true);
        mixer.playOnce(channel, constantClip(0.1f, 100000));
        const float before = mixFrames(mixer, 500).back();
        ASSERT_FLOAT_EQ(before, level + 0.1f);

        c.cut(mixer, channel);
        EXPECT_EQ(mixer.isPlaying(channel), c.stillPlaying);
        const std::size_t ramp = mixer.rampFrames();
        const auto out = mixFrames(mixer, ramp + 10);
        const float maxStep = (level + 0.1f) / static_cast<float>(ramp) + 1e-5f;
        float previous = before;
        for (std::size_t f = 0; f < ramp + 10; ++f) {
            ASSERT_LE(std::fabs(out[2 * f] - previous), maxStep) << "frame " << f;
            previous = out[2 * f];
        }
        EXPECT_LT(out[0], before);                         // the fade started at once
        EXPECT_FLOAT_EQ(out[2 * (ramp - 1)], c.endLevel);  // and ended within the ramp
    }
}

TEST(Mixer, IsPlayingFollowsTheChannelClip) {
    Mixer mixer(kRate);
    const ChannelId channel = mixer.createChannel();
    EXPECT_FALSE(mixer.isPlaying(channel));
    mixer.play(channel, constantClip(0.1f, 100), false);
    EXPECT_TRUE(mixer.isPlaying(channel));  // at once, before the audio side has seen it
    mixFrames(mixer, 99);
    EXPECT_TRUE(mixer.isPlaying(channel));
    mixFrames(mixer, 1);
    EXPECT_FALSE(mixer.isPlaying(channel));

    // A clip that was replaced runs out later without ending its successor.
    mixer.play(channel, constantClip(0.1f, 50), false);
    mixFrames(mixer, 10);
    mixer.play(channel, constantClip(0.1f, 500), false);
    mixFrames(mixer, 100);
    EXPECT_TRUE(mixer.isPlaying(channel));

    mixer.play(channel, constantClip(0.1f, 10), true);
    mixFrames(mixer, 1000);
    EXPECT_TRUE(mixer.isPlaying(channel));
    mixer.stop(channel);
    EXPECT_FALSE(mixer.isPlaying(channel));

    mixer.play(channel, clipOf({}), false);  // an empty clip plays for no time
    mixFrames(mixer, 1);
    EXPECT_FALSE(mixer.isPlaying(channel));

    // A clip known by its length only lasts as long and sounds as silence.
    mixFrames(mixer, mixer.rampFrames());  // the stopped clip fades out first
    mixer.play(channel, std::make_shared<const AudioClip>("timed", 2, kRate, std::size_t{100}), false);
    const auto during = mixFrames(mixer, 99);
    EXPECT_TRUE(mixer.isPlaying(channel));
    EXPECT_EQ(during, std::vector<float>(2 * 99, 0.0f));
    mixFrames(mixer, 1);
    EXPECT_FALSE(mixer.isPlaying(channel));
}

TEST(Mixer, ClipAtAnotherRateIsResampledLinearlyAndMonoFeedsBothSides) {
    Mixer mixer(kRate);
    const ChannelId channel = mixer.createChannel();
    mixer.play(channel, clipOf({0.0f, 0.4f, -0.4f}, 1, kRate / 2), false);
    const auto out = mixFrames(mixer, 7);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.0f, -0.4f, -0.4f, 0.0f};  // held at the end, then done
    for (std::size_t f = 0; f < 7; ++f) {
        EXPECT_NEAR(out[2 * f], expected[f], 1e-6f) << "frame " << f;
        EXPECT_EQ(out[2 * f], out[2 * f + 1]) << "frame " << f;
    }
    EXPECT_FALSE(mixer.isPlaying(channel));
}

TEST(Mixer, AChannelsPitchChangesHowFastItsClipsPlayInMixAndOnTheHeadlessClock) {
    struct Case {
        float pitch;
        std::size_t framesToEnd;  // of a 100-frame clip
    };
    const Case cases[] = {{2.0f, 50}, {0.5f, 200}, {1.0f, 100}, {10.0f, 25}, {0.0f, 400}};  // 4x and 1/4 at most
    for (bool headless : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.pitch) + (headless ? " headless" : " mixed"));
            Mixer mixer(kRate);
            const ChannelId channel = mixer.createChannel();
            mixer.setChannelPitch(channel, c.pitch);
            mixer.play(channel, constantClip(0.1f, 100), false);
            auto run = [&](std::size_t frames) {
                if (headless)  // a quarter frame over keeps rounding from losing one
                    mixer.advance((static_cast<double>(frames) + 0.25) / kRate);
                else
                    mixFrames(mixer, frames);
            };
            run(c.framesToEnd - 1);
            EXPECT_TRUE(mixer.isPlaying(channel));
            run(1);
            EXPECT_FALSE(mixer.isPlaying(channel));
        }
    }
    // Twice as fast reads every other sample.
    Mixer mixer(kRate);
    const ChannelId channel = mixer.createChannel();
    mixer.setChannelPitch(channel, 2);
    EXPECT_EQ(mixer.channelPitch(channel), 2.0f);
    mixer.play(channel, clipOf({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}), false);
    const auto out = mixFrames(mixer, 3);
    EXPECT_NEAR(out[0], 0.1f, 1e-6f);
    EXPECT_NEAR(out[2], 0.3f, 1e-6f);
    EXPECT_NEAR(out[4], 0.5f, 1e-6f);
}

// Once everything on a channel has gone quiet, however it went (ran out, faded out after a stop;
// mixed or on the headless clock), nothing sounds there and a volume change applies at once.
TEST(Mixer, AVolumeChangeAppliesAtOnceOnceTheChannelHasGoneQuiet) {
    struct Case {
        std::string name;
        bool headless;
        bool stopped;  // faded out after a stop rather than ran out
    };
    const Case cases[] = {{"ran out, mixed", false, false},
                          {"ran out, headless", true, false},
                          {"stopped, mixed", false, true},
                          {"stopped, headless", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(kRate);
        const ChannelId quiet = mixer.createChannel();
        const ChannelId busy = mixer.createChannel();  // keeps sounding throughout
        mixer.play(busy, constantClip(0.0f, 100000), true);
        mixer.play(quiet, constantClip(0.1f, c.stopped ? 100000 : 100), false);
        mixFrames(mixer, 10);
        if (c.stopped) mixer.stop(quiet);
        const std::size_t rest = mixer.rampFrames() + 100;
        if (c.headless)
            mixer.advance(static_cast<double>(rest) / kRate);
        else
            mixFrames(mixer, rest);
        ASSERT_FALSE(mixer.isPlaying(quiet));

        mixer.setChannelVolume(quiet, 0.25f);
        mixer.play(quiet, constantClip(1.0f, 1000), false);
        EXPECT_FLOAT_EQ(mixFrames(mixer, 1)[0], 0.25f);  // no glide from full volume
    }
}

TEST(Mixer, BadArgumentsAreHarmless) {
    Mixer mixer(kRate);
    const ChannelId channel = mixer.createChannel();
    mixer.setChannelVolume(channel, std::nanf(""));
    EXPECT_EQ(mixer.channelVolume(channel), 0.0f);
    mixer.setChannelVolume(channel, 3.0f);
    EXPECT_EQ(mixer.channelVolume(channel), 1.0f);
    mixer.setMasterVolume(-1.0f);
    EXPECT_EQ(mixer.masterVolume(), 0.0f);

    const ChannelId unknown = 999;
    mixer.play(unknown, constantClip(0.5f, 10), true);
    mixer.playOnce(unknown, constantClip(0.5f, 10));
    mixer.playOnce(channel, nullptr);
    mixer.stop(unknown);
    mixer.destroyChannel(unknown);
    mixer.destroyChannel(channel);
    mixer.play(channel, constantClip(0.5f, 10), true);  // destroyed
    EXPECT_FALSE(mixer.isPlaying(unknown));
    EXPECT_FALSE(mixer.isPlaying(channel));
    mixer.setMasterVolume(1.0f);
    const auto out = mixFrames(mixer, 4);
    for (float sample : out) EXPECT_EQ(sample, 0.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The main thread plays, stops and drops clips while an audio thread mixes. Run under
// ThreadSanitizer this shows the command queue is the only shared state; under ASan it shows
// a clip dropped by the game stays alive while a voice still plays it.
TEST(Mixer, CommandsWhileAnotherThreadMixes) {
    Mixer mixer(kRate);
    const ChannelId channel = mixer.createChannel();
    std::atomic<bool> done = false;
    std::atomic<bool> outOfRange = false;
    std::thread audio([&] {
        std::vector<float> out(2 * 64);
        while (!done) {
            mixer.mix(out.data(), 64);
            for (float s : out)
                if (!(s >= -1.0f && s <= 1.0f)) outOfRange = true;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        mixer.play(channel, constantClip(0.5f, 1 + static_cast<std::size_t>(i % 300)), i % 3 == 0);
        mixer.playOnce(channel, constantClip(0.7f, 50), 0.5f);
        if (i % 7 == 0) mixer.stop(channel);
        mixer.setMasterVolume(static_cast<float>(i % 10) / 10.0f);
        (void)mixer.isPlaying(channel);
    }
    mixer.play(channel, constantClip(0.5f, 10), true);
    done = true;
    audio.join();
    EXPECT_FALSE(outOfRange);
    EXPECT_TRUE(mixer.isPlaying(channel));  // the last command was a loop
}

}  // namespace
}  // namespace engine
