// Reads RIFF/WAVE files holding 16-bit PCM, mono or stereo, at any rate.
// Chunks other than "fmt " and "data" (LIST, fact, cue...) are skipped. Anything else — another
// sample format, a damaged header, a file cut short — comes back as an error message naming
// the file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/sound_read_result.h"

namespace engine {

// `sourceName` names the bytes in messages and becomes the clip's name.
SoundReadResult decodeWav(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                          SoundContent content = SoundContent::Samples);

}  // namespace engine
