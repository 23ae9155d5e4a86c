// Encodes the generated sounds as Ogg Vorbis with Debian's libvorbis, the format the game ships.
// The same samples give the same bytes with the same library: the stream's serial number is
// fixed and nothing reads the clock.
#pragma once

#include <cstdint>
#include <vector>

namespace tools::audio {

// `quality` is libvorbis's variable-bit-rate quality, -0.1 (smallest) to 1.0.
std::vector<std::uint8_t> encodeVorbis(const std::vector<std::int16_t>& mono, int sampleRate, float quality);

}  // namespace tools::audio
