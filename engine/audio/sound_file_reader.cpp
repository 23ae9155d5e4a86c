#include "engine/audio/sound_file_reader.h"

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/ogg_reader.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/regular_file.h"

namespace engine {
namespace {

SoundReadResult decode(std::span<const std::uint8_t> bytes, const std::string& path, SoundContent content) {
    const auto startsWith = [&](const char(&tag)[5]) {
        return bytes.size() >= 4 && bytes[0] == tag[0] && bytes[1] == tag[1] && bytes[2] == tag[2] &&
               bytes[3] == tag[3];
    };
    if (startsWith("OggS")) return decodeOgg(bytes, path, content);
    if (startsWith("RIFF")) return decodeWav(bytes, path, content);
    return soundReadFailure(path, "not an Ogg Vorbis or WAV file");
}

}  // namespace

SoundReadResult loadSoundFile(const std::string& path, SoundContent content) {
    // A regular file only: a pipe in its place would stall the start, a folder ask for a buffer
    // of absurd size.
    RegularFileRead read = readRegularFile(path);
    if (!read.ok()) return soundReadFailure(path, read.error);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
    return decode({bytes, read.bytes.size()}, path, content);
}

}  // namespace engine
