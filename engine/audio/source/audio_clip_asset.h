// A sound as designer data names it: {"asset": "audio/coins.ogg"} in a scene file. Loading the
// same path twice gives the same asset while anyone still holds it. While the audio engine's
// output is silent (headless), a clip is loaded by its length only; it gets its samples when an
// audible output comes. A long clip (a background tune) gets them only when it first plays:
// decoding every tune the scene names at once would hold up that frame, in the browser the
// player's first tap, by tens of milliseconds, for tunes most races never play.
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

    // Clips longer than this are decoded when they first play.
    static constexpr double kDecodeOnPlaySeconds = 10;

    const std::string& assetPath() const { return path_; }
    // The clip as loaded: maybe its length only.
    const AudioClipPtr& clip() const { return clip_; }
    // The clip to hand the mixer: with its samples whenever the output is heard.
    const AudioClipPtr& clipToPlay();
    bool decodesOnPlay() const { return length() > kDecodeOnPlaySeconds; }
    double length() const { return clip_ ? clip_->durationSeconds() : 0; }

private:
    void loadSamples();

    std::string path_;
    AudioClipPtr clip_;
};

}  // namespace engine
