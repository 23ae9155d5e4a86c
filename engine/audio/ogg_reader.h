// Reads Ogg Vorbis files, mono or stereo, at any rate, with stb_vorbis: the game's sounds are
// shipped this way, a tenth of the bytes of the same sound as 16-bit PCM. A file that is not
// Ogg Vorbis, is damaged or is cut short comes back as an error message naming the file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/sound_read_result.h"

namespace engine {

// `sourceName` names the bytes in messages and becomes the clip's name.
SoundReadResult decodeOgg(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                          SoundContent content = SoundContent::Samples);

}  // namespace engine
