#include "engine/audio/sdl/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

// With SDL's dummy driver the device thread pulls from the mixer as a sound card would; a
// short clip must stop playing on the device's clock without the game advancing anything.
TEST(SdlAudioOutput, DeviceThreadDrivesTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioOutput output;
    ASSERT_TRUE(output.isOpen()) << output.error();
    Mixer& mixer = output.mixer();
    const ChannelId channel = mixer.createChannel();
    mixer.play(channel, std::make_shared<const AudioClip>("beep", 1, 22050, std::vector<float>(1100, 0.2f)), false);
    EXPECT_TRUE(mixer.isPlaying(channel));

    // Generous deadline: this only waits for the device, it measures nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.isPlaying(channel) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer.isPlaying(channel));
}

}  // namespace
}  // namespace engine
