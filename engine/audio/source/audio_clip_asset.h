// A sound as designer data names it: {"asset": "audio/coins.ogg"} in a scene file. Loading the
// same path twice gives the same asset while anyone still holds it. While the audio engine's
// output is silent (headless), a clip is loaded by its length only; it gets its samples when an
// audible output comes.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipAsset {
public:
    AudioClipAsset(std::string path, AudioClipPtr clip) : path_(std::move(path)), clip_(std::move(clip)) {}

    // `path` is relative to the asset directory. Throws std::runtime_error naming the file when it
    // is missing or not an Ogg Vorbis or WAV file this runtime reads.
    static std::shared_ptr<AudioClipAsset> loadAsset(const std::string& path);
    // Reads the samples of every held clip loaded by its length only (the output became audible).
    static void loadSamplesOfLoadedClips();

    const std::string& assetPath() const { return path_; }
    const AudioClipPtr& clip() const { return clip_; }
    double length() const { return clip_ ? clip_->durationSeconds() : 0; }

private:
    void loadSamples();

    std::string path_;
    AudioClipPtr clip_;
};

}  // namespace engine
