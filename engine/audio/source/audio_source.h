// Plays sounds on its object: one clip at a time (`clip`, Play, Stop, isPlaying) plus any
// number of play-once sounds over it (PlayOneShot). Disabling the component or switching its
// object off stops it; playOnAwake starts the clip each time it is switched on. Volume and mute
// apply from the next frame. When the engine's output changes, a looping clip that was playing
// starts again on the new one from the next frame (in the browser sound starts at the player's
// first tap, after the race's tune has begun); other sounds stay with the old output.
#pragma once

#include <memory>

#include "engine/audio/mixer.h"
#include "engine/audio/source/audio_clip_asset.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClipAsset> clip;
    float volume = 1;
    float pitch = 1;  // playback speed: 0.5 plays an octave lower and twice as long
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClipAsset>& sound, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    static void reflect(TypeBuilder<AudioSource>& type);

private:
    // The channel on the current mixer (made on first need, remade after an output change).
    ChannelId channel();
    bool canPlay(const char* what);
    void applyVolume();  // and the pitch

    ChannelId channel_ = kNoChannel;
    std::uint64_t channelGeneration_ = 0;
    float appliedVolume_ = -1;
    float appliedPitch_ = 1;
    bool looping_ = false;  // playing `clip` in a loop since the last Play, until Stop
};

}  // namespace engine
