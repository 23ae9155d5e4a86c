// Reads RIFF/WAVE files holding 16-bit PCM, mono or stereo, at any rate.
// Chunks other than "fmt " and "data" (LIST, fact, cue...) are skipped. Anything else — another
// sample format, a damaged header, a file cut short — comes back as an error message naming
// the file; nothing throws and nothing reads past the bytes it was given.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

struct WavReadResult {
    AudioClipPtr clip;  // set on success
    std::string error;  // set on failure: "<source>: <what is wrong>"
    bool ok() const { return clip != nullptr; }
};

// What a read keeps: the samples, or only the length (for an output nobody hears). Both check
// the file alike and refuse it with the same message.
enum class WavContent { Samples, LengthOnly };

// `sourceName` names the bytes in messages and becomes the clip's name.
WavReadResult decodeWav(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                        WavContent content = WavContent::Samples);
WavReadResult loadWavFile(const std::string& path, WavContent content = WavContent::Samples);

}  // namespace engine
