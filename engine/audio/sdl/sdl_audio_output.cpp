#include "engine/audio/sdl/sdl_audio_output.h"

#include <SDL.h>

namespace engine {

SdlAudioOutput::SdlAudioOutput(int sampleRate) : mixer_(sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("audio: cannot start SDL audio: ") + SDL_GetError();
        return;
    }
    subsystemStarted_ = true;

    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Mixer::kOutputChannels;
    wanted.samples = 512;  // about 10 ms at 48 kHz: commands are heard within a buffer
    wanted.callback = &SdlAudioOutput::callback;
    wanted.userdata = this;
    // No allowed changes: SDL converts to whatever the hardware wants, so the mixer's format holds.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        error_ = std::string("audio: cannot open an audio device: ") + SDL_GetError();
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to return
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::update(double gameSeconds) {
    if (device_ == 0) mixer_.advance(gameSeconds);
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * Mixer::kOutputChannels);
    output->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
