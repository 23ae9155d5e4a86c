// Writes 16-bit PCM samples as a minimal RIFF/WAVE file (fmt and data chunks only), the form
// the asset generator commits and the reader loads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// `samples` is interleaved when `channels` is 2.
std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int channels, int sampleRate);

}  // namespace engine
