/*
 * Drives one channel of the engine's current mixer from the component's public fields and play
 * calls. A channel id counts only together with the output generation it was made under, so the
 * two are compared before the id is used. Play and PlayOneShot go through channel(), which makes
 * or remakes the channel; Stop, isPlaying and onDestroy leave a missing or outdated one alone.
 * Each update() then brings volume and pitch up to date.
 */
#include "engine/audio/source/audio_source.h"

#include "engine/audio/source/audio_engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

ChannelId AudioSource::channel() {
    AudioEngine& engine = AudioEngine::instance();
    if (channel_ == kNoChannel || channelGeneration_ != engine.outputGeneration()) {
        channel_ = engine.mixer().createChannel();
        channelGeneration_ = engine.outputGeneration();
        // A wanted volume lies in 0..1, so -1 matches none and applyVolume sends the first one. A
        // pitch of 1 counts as already applied on a new channel.
        appliedVolume_ = -1;
        appliedPitch_ = 1;
    }
    applyVolume();
    return channel_;
}

void AudioSource::applyVolume() {
    const float wanted = mute ? 0 : std::clamp(volume, 0.0f, 1.0f);
    if (pitch == appliedPitch_ && wanted == appliedVolume_) return;  // the mixer has both (most frames)
    Mixer& mixer = AudioEngine::instance().mixer();
    if (pitch != appliedPitch_) {
        mixer.setChannelPitch(channel_, pitch);
        appliedPitch_ = pitch;
    }
    if (wanted == appliedVolume_) return;
    mixer.setChannelVolume(channel_, wanted);
    appliedVolume_ = wanted;
}

bool AudioSource::canPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Log::write(std::string("AudioSource on ") + gameObject().name() + ": cannot " + what + " while disabled");
    return false;
}

void AudioSource::Play() {
    if (!canPlay("play")) return;
    // Kept apart from `loop`, which may be changed while the clip plays: update() restarts only
    // what was started as a loop.
    looping_ = loop && clip;
    AudioEngine::instance().mixer().play(channel(), clip ? clip->clipToPlay() : nullptr, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClipAsset>& sound, float volumeScale) {
    if (!sound || !canPlay("play a sound")) return;
    AudioEngine::instance().mixer().playOnce(channel(), sound->clipToPlay(), volumeScale);
}

void AudioSource::Stop() {
    looping_ = false;
    // After an output change the id belongs to the old mixer and must not be used on the new one.
    if (channel_ != kNoChannel && channelGeneration_ == AudioEngine::instance().outputGeneration())
        AudioEngine::instance().mixer().stop(channel_);
}

bool AudioSource::isPlaying() const {
    if (channel_ == kNoChannel || channelGeneration_ != AudioEngine::instance().outputGeneration()) return false;
    return AudioEngine::instance().mixer().isPlaying(channel_);
}

void AudioSource::awake() { AudioEngine::instance().attach(world()); }

void AudioSource::onEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::onDestroy() {
    if (channel_ != kNoChannel && channelGeneration_ == AudioEngine::instance().outputGeneration())
        AudioEngine::instance().mixer().destroyChannel(channel_);
    channel_ = kNoChannel;
}

void AudioSource::update() {
    // No sound has been asked for yet, so there is nothing to keep in step; a channel is not made
    // just for its volume.
    if (channel_ == kNoChannel) return;
    if (channelGeneration_ == AudioEngine::instance().outputGeneration())
        applyVolume();
    else if (looping_)
        Play();  // a loop that was playing goes on from the new output (the page's first tap)
}

void AudioSource::reflect(TypeBuilder<AudioSource>& type) {
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
