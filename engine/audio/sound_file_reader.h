// Loads a sound file from disk and decodes it by what its first bytes say it is: Ogg Vorbis
// ("OggS") or WAV ("RIFF"). The extension is not trusted; anything else is refused by name.
#pragma once

#include <string>

#include "engine/audio/sound_read_result.h"

namespace engine {

SoundReadResult loadSoundFile(const std::string& path, SoundContent content = SoundContent::Samples);

}  // namespace engine
