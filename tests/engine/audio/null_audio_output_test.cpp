#include "engine/audio/null_audio_output.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

AudioClipPtr halfSecondClip() {
    return std::make_shared<const AudioClip>("half", 1, 22050, std::vector<float>(11025, 0.3f));
}

// Headless, is-playing follows game time: a clip ends once its length has passed, a loop never
// does, and a frozen clock (time scale 0) holds the clip where it is.
TEST(NullAudioOutput, ClipsPlayForTheirLengthInGameTime) {
    NullAudioOutput output;
    Mixer& mixer = output.mixer();
    const ChannelId once = mixer.createChannel();
    const ChannelId looped = mixer.createChannel();
    mixer.play(once, halfSecondClip(), false);
    mixer.play(looped, halfSecondClip(), true);

    for (int frame = 0; frame < 29; ++frame) output.update(1.0 / 60.0);  // 0.483 s
    EXPECT_TRUE(mixer.isPlaying(once));
    for (int frame = 0; frame < 1000; ++frame) output.update(0.0);  // paused
    EXPECT_TRUE(mixer.isPlaying(once));
    output.update(2.0 / 60.0);  // 0.517 s
    EXPECT_FALSE(mixer.isPlaying(once));

    for (int frame = 0; frame < 600; ++frame) output.update(1.0 / 60.0);
    EXPECT_TRUE(mixer.isPlaying(looped));
}

}  // namespace
}  // namespace engine
