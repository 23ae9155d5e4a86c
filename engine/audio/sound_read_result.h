// What a sound file decoder hands back: a clip, or a message naming the file. The decoders
// (wav_reader.h, ogg_reader.h) never throw and never read past the bytes they were given.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

struct SoundReadResult {
    AudioClipPtr clip;  // set on success
    std::string error;  // set on failure: "<source>: <what is wrong>"
    bool ok() const { return clip != nullptr; }
};

// The refusal every decoder gives: "<source>: <what is wrong>".
inline SoundReadResult soundReadFailure(std::string_view source, const std::string& what) {
    return {nullptr, std::string(source) + ": " + what};
}

// What a read keeps: the samples, or only the length (for an output nobody hears). Both check
// the file alike and refuse it with the same message.
enum class SoundContent { Samples, LengthOnly };

}  // namespace engine
