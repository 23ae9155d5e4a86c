// Window-build output: the default SDL2 playback device pulls sound from the mixer on SDL's
// audio thread, so the mixer's clock is the device's real time. If no device can be opened
// (no sound card, a CI machine), `error()` says why and the output falls back to the headless
// behaviour: silent, clock driven by game time, so is-playing still ends when a clip would.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
public:
    explicit SdlAudioOutput(int sampleRate = Mixer::kDefaultSampleRate);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    Mixer& mixer() override { return mixer_; }
    void update(double gameSeconds) override;

    bool isOpen() const { return device_ != 0; }
    const std::string& error() const { return error_; }

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    Mixer mixer_;
    std::uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    std::string error_;
};

}  // namespace engine
