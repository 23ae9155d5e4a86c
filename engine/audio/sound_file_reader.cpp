#include "engine/audio/sound_file_reader.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/ogg_reader.h"
#include "engine/audio/wav_reader.h"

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
    std::ifstream file(path, std::ios::binary);
    if (!file) return soundReadFailure(path, "cannot open file");
    // A file of known size is read in one go, straight into place; a stream without one (a pipe)
    // in large blocks. A byte-by-byte stream costs more than decoding the file.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size >= 0 && file) {
        std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[static_cast<std::size_t>(size)]);
        file.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(size));
        if (file.bad()) return soundReadFailure(path, "read error");
        return decode({bytes.get(), static_cast<std::size_t>(file.gcount())}, path, content);
    }
    file.clear();
    std::vector<std::uint8_t> bytes;
    std::vector<char> block(64 * 1024);
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0)
        bytes.insert(bytes.end(), block.begin(), block.begin() + file.gcount());
    if (file.bad()) return soundReadFailure(path, "read error");
    return decode(bytes, path, content);
}

}  // namespace engine
