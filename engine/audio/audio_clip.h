// A decoded sound: interleaved samples in [-1, 1), mono or stereo, at the rate it was recorded.
// The 16-bit PCM of a WAV file is turned into floats once, at load; the mixer adapts the rate
// and the channel layout while it mixes, so one clip plays on any output. A clip loaded for an
// output nobody hears (headless) may hold its length only: it times like the sound and mixes
// as silence.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `samples` is interleaved: frame i of a stereo clip is samples[2i] (left), samples[2i+1].
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    // A clip of `frames` frames without its samples.
    AudioClip(std::string name, int channels, int sampleRate, std::size_t frames);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    bool hasSamples() const { return frames_ == 0 || !samples_.empty(); }
    double durationSeconds() const { return static_cast<double>(frames()) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }

    // Sample of one channel at one frame; a mono clip answers the same for both sides. Only for
    // a clip that has its samples.
    float sample(std::size_t frame, int channel) const {
        return samples_[frame * static_cast<std::size_t>(channels_) +
                        static_cast<std::size_t>(channels_ == 1 ? 0 : channel)];
    }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::size_t frames_;
    std::vector<float> samples_;
};

// Clips are shared: a scene, a component and the audio thread may all hold the same one.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
