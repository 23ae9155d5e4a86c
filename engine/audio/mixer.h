// The software mixer behind every audio source.
//
// Output: interleaved stereo float at `sampleRate()` (48000 Hz unless told otherwise), each
// sample clamped to [-1, 1]. A mono clip plays on both sides; a clip at another rate is
// resampled by linear interpolation while it plays.
//
// Model: a channel is one audio source. It plays one clip at a time (`play` replaces the
// current clip, which fades out), and any number of play-once overlays on top that leave the
// channel's clip alone. A voice's gain is master volume x channel volume x overlay scale.
// Anything that cuts a sound short — stop, replace, destroy — fades it out linearly over
// `kRampSeconds` so the waveform never jumps; volume changes glide at the same rate while
// something is sounding and apply at once when nothing is. A channel's pitch plays everything
// on it faster or slower (and so higher or lower) by that factor.
//
// Threads: the control calls (create, play, stop, volumes, isPlaying...) belong to the main
// thread; `mix` and `advance` belong to the audio thread (or the headless clock). Control
// calls push commands onto a queue under a mutex held only for the push; `mix` takes the whole
// queue under the same mutex with one swap, then mixes without holding it. Clips that end on
// their own are reported back the same way, so `isPlaying` never waits for a mix.
// Commands take effect at the start of the next `mix`/`advance`, in the order they were made.
//
// `mix` is deterministic: the same commands and the same calls give the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

using ChannelId = std::uint32_t;
inline constexpr ChannelId kNoChannel = 0;

class Mixer {
public:
    static constexpr int kOutputChannels = 2;
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr double kRampSeconds = 0.005;

    explicit Mixer(int sampleRate = kDefaultSampleRate);

    // ---- main thread -------------------------------------------------------------------
    // Unknown or destroyed ids are ignored by every call (isPlaying answers false).
    ChannelId createChannel();
    void destroyChannel(ChannelId channel);  // fades out whatever it plays

    // Starts `clip` from its beginning as the channel's clip; a null clip just stops it.
    void play(ChannelId channel, AudioClipPtr clip, bool loop);
    // Plays `clip` once over the channel's clip; the channel's volume and stop apply to it.
    void playOnce(ChannelId channel, AudioClipPtr clip, float volumeScale = 1.0f);
    // Fades out the channel's clip and its overlays.
    void stop(ChannelId channel);

    // True from `play` until `stop`, a replacement, or the clip running out (never, looping).
    // Overlays do not count.
    bool isPlaying(ChannelId channel) const;

    void setChannelVolume(ChannelId channel, float volume);  // clamped to [0, 1]
    float channelVolume(ChannelId channel) const;
    void setChannelPitch(ChannelId channel, float pitch);  // clamped to [1/4, 4]
    float channelPitch(ChannelId channel) const;
    void setMasterVolume(float volume);  // clamped to [0, 1]
    float masterVolume() const { return masterVolume_; }

    // ---- audio thread ------------------------------------------------------------------
    // Writes `frames` stereo frames (2 x frames floats) to `out`.
    void mix(float* out, std::size_t frames);
    // Moves every voice on by `seconds` without producing sound: the headless clock.
    void advance(double seconds);

    int sampleRate() const { return sampleRate_; }
    // Frames over which a cut-short voice fades out; its gain falls by 1/rampFrames per frame.
    std::size_t rampFrames() const { return rampFrames_; }

private:
    enum class CommandType { Create, Destroy, Play, PlayOnce, Stop, ChannelVolume, ChannelPitch, MasterVolume };
    struct Command {
        CommandType type;
        ChannelId channel = kNoChannel;
        AudioClipPtr clip;
        bool loop = false;
        float value = 1.0f;
        std::uint32_t generation = 0;
    };
    // A channel's clip that ran out by itself; `generation` tells which `play` it came from.
    struct Ended {
        ChannelId channel;
        std::uint32_t generation;
    };

    // Main-thread view of a channel.
    struct ChannelView {
        std::uint32_t generation = 0;  // counts `play` calls
        bool playing = false;
        float volume = 1.0f;
        float pitch = 1.0f;
    };

    // Audio-thread state.
    struct Voice {
        AudioClipPtr clip;
        double position = 0;  // in clip frames
        double step = 1;      // clip frames per output frame
        bool loop = false;
        bool isChannelClip = false;  // false for overlays and for clips already replaced
        bool fading = false;
        bool finished = false;
        float scale = 1.0f;
        float fade = 1.0f;
        std::size_t fadeFramesLeft = 0;
        std::uint32_t generation = 0;
    };
    struct ChannelMix {
        ChannelId id = kNoChannel;
        float volume = 1.0f;
        float targetVolume = 1.0f;
        float pitch = 1.0f;
        bool destroyed = false;
        std::vector<Voice> voices;
    };

    void push(Command command);
    void applyCommands();
    void apply(const Command& command);
    void render(float* out, std::size_t frames);
    void skip(std::size_t frames);
    // Where the channel `id` is, or would be, in channels_.
    std::vector<ChannelMix>::iterator channelPlace(ChannelId id);
    ChannelMix* findChannel(ChannelId id);
    void dropFinished();
    void drainEnded() const;
    Voice makeVoice(AudioClipPtr clip, bool loop, float scale) const;
    void fadeOut(Voice& voice);

    const int sampleRate_;
    const std::size_t rampFrames_;
    const float rampStep_;

    // Main thread only (mutable: isPlaying folds in the clips that ended).
    ChannelId nextChannel_ = 1;
    float masterVolume_ = 1.0f;
    mutable std::unordered_map<ChannelId, ChannelView> views_;

    // Shared, under mutex_.
    mutable std::mutex mutex_;
    std::vector<Command> queued_;
    mutable std::vector<Ended> ended_;

    // Audio thread only.
    std::vector<Command> applying_;
    std::vector<Ended> endedThisMix_;
    std::vector<ChannelMix> channels_;  // in id order, which is creation order
    // A voice finished or a channel was destroyed since the last clean-up: only then do the
    // channels need sweeping.
    bool dropDue_ = false;
    float mixMasterVolume_ = 1.0f;
    float mixMasterTarget_ = 1.0f;
    double advanceRemainder_ = 0;
};

}  // namespace engine
