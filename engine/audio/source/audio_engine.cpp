/*
 * Owns the current output and passes the master volume and each frame's time on to it. Swapping
 * the output also swaps the mixer, so channel ids made earlier mean nothing afterwards; the
 * generation number lets their holders notice.
 */
#include "engine/audio/source/audio_engine.h"

#include <algorithm>

#include "engine/audio/null_audio_output.h"
#include "engine/audio/source/audio_clip_asset.h"
#include "engine/core/world.h"

namespace engine {

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : output_(std::make_unique<NullAudioOutput>()) {}

void AudioEngine::setOutput(std::unique_ptr<AudioOutput> output) {
    if (!output) output = std::make_unique<NullAudioOutput>();
    output_ = std::move(output);
    // A new mixer starts at volume 1, so the kept value has to be pushed into it.
    output_->mixer().setMasterVolume(masterVolume_);
    ++generation_;
    if (output_->audible()) AudioClipAsset::loadSamplesOfLoadedClips();
}

void AudioEngine::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    mixer().setMasterVolume(masterVolume_);
}

void AudioEngine::attach(World& world) { world.addSystem(&hook_); }

void AudioEngine::FrameHook::draw(World& world) { AudioEngine::instance().output().update(world.time().deltaTime()); }

}  // namespace engine
