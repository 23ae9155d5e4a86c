/*
 * Builds clips either with samples or with a length only, and throws on a layout that the frame
 * arithmetic could not use.
 */
#include "engine/audio/audio_clip.h"

#include <stdexcept>
#include <utility>

namespace engine {

namespace {
// Only code in this folder builds clips, from checked data; a wrong value here is a bug.
void checkClipLayout(int channels, int sampleRate) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    if (sampleRate <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(0), samples_(std::move(samples)) {
    // Has to come before the remainder below, which would divide by zero for 0 channels.
    checkClipLayout(channels_, sampleRate_);
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("AudioClip: sample count is not a whole number of frames");
    // Eight stereo samples make four frames.
    frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

// The sample list stays empty, so hasSamples() is false unless the length is 0 too.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::size_t frames)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(frames) {
    checkClipLayout(channels_, sampleRate_);
}

}  // namespace engine
