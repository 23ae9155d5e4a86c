/*
 * Turns the bytes of a WAV file into a clip in three stages: walk the chunks, check what they
 * held, build the clip. The walk notes the format and the place of the samples, whichever comes
 * first, and a later chunk of the same kind replaces an earlier one. Most checks wait until the
 * walk is over, and their order matters, since later ones rely on earlier ones. Both kinds of
 * content pass the same checks and part only at the end.
 */
#include "engine/audio/wav_reader.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Numbers are put together low byte first, whatever the machine's own byte order or alignment: the
// bytes 44 AC (hex) give 0xAC44, which is 44100. The caller makes sure the bytes are there.
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t readU32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool hasTag(const std::uint8_t* p, const char (&tag)[5]) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

}  // namespace

SoundReadResult decodeWav(std::span<const std::uint8_t> bytes, std::string_view sourceName, SoundContent content) {
    if (bytes.size() < 12 || !hasTag(bytes.data(), "RIFF") || !hasTag(bytes.data() + 8, "WAVE"))
        return soundReadFailure(sourceName, "not a RIFF/WAVE file");

    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    // Kept apart from `data` because a data chunk of size 0 is accepted and gives a clip of no
    // frames, while a file without the chunk is refused.
    bool haveData = false;

    // The RIFF size field is often wrong in the wild; the chunks are walked within the real bytes.
    std::size_t offset = 12;
    // A chunk header takes eight bytes, so `available` below can't wrap under zero; fewer than
    // eight bytes left at the end are ignored.
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* header = bytes.data() + offset;
        const std::uint32_t size = readU32(header + 4);
        const std::size_t bodyStart = offset + 8;
        const std::size_t available = bytes.size() - bodyStart;
        if (hasTag(header, "fmt ")) {
            // Both the stated size and the real bytes must cover the 16 bytes read next; the
            // stated size alone may promise more than the file holds.
            if (size < 16 || available < 16) return soundReadFailure(sourceName, "fmt chunk is too short");
            const std::uint8_t* f = header + 8;
            format = Format{readU16(f), readU16(f + 2), readU32(f + 4), readU16(f + 12), readU16(f + 14)};
            if (format->tag == kFormatExtensible && size >= 40 && available >= 40) {
                // The sub-format GUID starts with the plain format tag.
                format->tag = readU16(f + 24);
            }
        } else if (hasTag(header, "data")) {
            if (size > available)
                return soundReadFailure(sourceName, "truncated: data chunk holds " + std::to_string(size) +
                                                        " bytes but only " + std::to_string(available) + " remain");
            data = bytes.subspan(bodyStart, size);
            haveData = true;
        }
        // This must come before the step forward: with the size known to fit, the offset passes
        // the end by at most the one padding byte. A body of 5 bytes at offset 20 puts the next
        // header at 26.
        if (size > available) break;              // an unknown chunk cut short at the end: nothing follows it
        offset = bodyStart + size + (size & 1u);  // chunks are padded to an even length
    }

    if (!format) return soundReadFailure(sourceName, "no fmt chunk");
    if (format->tag != kFormatPcm)
        return soundReadFailure(
            sourceName, "unsupported sample format " + std::to_string(format->tag) + " (only 16-bit PCM is supported)");
    if (format->bitsPerSample != 16)
        return soundReadFailure(sourceName, "unsupported sample size of " + std::to_string(format->bitsPerSample) +
                                                " bits (only 16-bit PCM is supported)");
    if (format->channels != 1 && format->channels != 2)
        return soundReadFailure(sourceName, "unsupported channel count " + std::to_string(format->channels) +
                                                " (only mono and stereo are supported)");
    if (format->sampleRate == 0 || format->sampleRate > 384000)
        return soundReadFailure(sourceName, "implausible sample rate " + std::to_string(format->sampleRate));
    // With the channels known to be 1 or 2, this leaves only 2 or 4 as the block alignment, so the
    // divisions below never divide by zero and the data splits into whole 16-bit samples.
    if (format->blockAlign != format->channels * 2)
        return soundReadFailure(sourceName, "block alignment " + std::to_string(format->blockAlign) +
                                                " does not match " + std::to_string(format->channels) +
                                                " channels of 16 bits");
    if (!haveData) return soundReadFailure(sourceName, "no data chunk");
    // Ten bytes of stereo, for example, are two frames of 4 bytes and 2 bytes over, and are
    // refused.
    if (data.size() % format->blockAlign != 0)
        return soundReadFailure(sourceName, "truncated: data chunk ends inside a sample frame");

    if (content == SoundContent::LengthOnly)
        return {
            std::make_shared<const AudioClip>(std::string(sourceName), format->channels,
                                              static_cast<int>(format->sampleRate), data.size() / format->blockAlign),
            {}};
    std::vector<float> samples(data.size() / 2);
    // Stereo samples stay interleaved as in the file. Dividing by 32768 maps -32768 to exactly -1
    // and 32767 to just under 1.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<std::int16_t>(readU16(data.data() + 2 * i))) / 32768.0f;

    return {std::make_shared<const AudioClip>(std::string(sourceName), format->channels,
                                              static_cast<int>(format->sampleRate), std::move(samples)),
            {}};
}

}  // namespace engine
