#include "engine/audio/ogg_reader.h"

#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

// Debian's stb_vorbis.h carries the decoder's implementation unless told otherwise; that is
// compiled once, into the stb library the build links.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

// The decoder allocates everything from one block of this size (its own figure for the largest
// files is about 150 KB), so a damaged header cannot ask for an absurd allocation.
constexpr std::size_t kDecoderMemory = 1024 * 1024;

std::string describe(int error) {
    switch (error) {
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_stream_structure_version:
        case VORBIS_bad_packet_type: return "not an Ogg Vorbis file";
        case VORBIS_unexpected_eof: return "truncated";
        case VORBIS_outofmem: return "damaged: its headers ask for more decoder memory than any sound needs";
        case VORBIS_feature_not_supported: return "uses a Vorbis feature this decoder lacks (floor 0)";
        case VORBIS_too_many_channels: return "too many channels";
        default: return "damaged Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")";
    }
}

// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0.
std::uint32_t pageCrc(std::span<const std::uint8_t> page) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];  // the checksum field counts as zero
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// Walks the Ogg pages before the decoder sees them: each whole, with a matching checksum, all of
// one stream, the last one marked as the end. stb_vorbis trusts what it reads, so a damaged or
// cut file must be refused here.
std::optional<std::string> checkPages(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 27;
    std::size_t offset = 0;
    std::uint32_t serial = 0;
    bool ended = false;
    for (int page = 0; offset < bytes.size(); ++page) {
        if (ended) return "data after the end of the stream";
        const std::span<const std::uint8_t> rest = bytes.subspan(offset);
        if (rest.size() < kHeader) return "truncated inside page " + std::to_string(page);
        if (rest[0] != 'O' || rest[1] != 'g' || rest[2] != 'g' || rest[3] != 'S')
            return page == 0 ? std::string("not an Ogg Vorbis file") : "page " + std::to_string(page) + " is damaged";
        if (rest[4] != 0) return "unknown Ogg version " + std::to_string(rest[4]);
        const std::size_t segments = rest[26];
        if (rest.size() < kHeader + segments) return "truncated inside page " + std::to_string(page);
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += rest[kHeader + i];
        const std::size_t length = kHeader + segments + body;
        if (rest.size() < length) return "truncated inside page " + std::to_string(page);
        const std::uint32_t stored =
            static_cast<std::uint32_t>(rest[22]) | (static_cast<std::uint32_t>(rest[23]) << 8) |
            (static_cast<std::uint32_t>(rest[24]) << 16) | (static_cast<std::uint32_t>(rest[25]) << 24);
        if (pageCrc(rest.first(length)) != stored) return "page " + std::to_string(page) + " is damaged (checksum)";
        const std::uint32_t pageSerial =
            static_cast<std::uint32_t>(rest[14]) | (static_cast<std::uint32_t>(rest[15]) << 8) |
            (static_cast<std::uint32_t>(rest[16]) << 16) | (static_cast<std::uint32_t>(rest[17]) << 24);
        if (page == 0)
            serial = pageSerial;
        else if (pageSerial != serial)
            return "holds more than one stream";
        ended = (rest[5] & 0x04) != 0;
        offset += length;
    }
    if (!ended) return "truncated: the stream has no end page";
    return std::nullopt;
}

struct CloseVorbis {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

SoundReadResult decodeOgg(std::span<const std::uint8_t> bytes, std::string_view sourceName, SoundContent content) {
    if (bytes.size() < 4 || bytes[0] != 'O' || bytes[1] != 'g' || bytes[2] != 'g' || bytes[3] != 'S')
        return soundReadFailure(sourceName, "not an Ogg Vorbis file");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return soundReadFailure(sourceName, "too large");
    if (auto wrong = checkPages(bytes)) return soundReadFailure(sourceName, *wrong);
    std::vector<char> memory(kDecoderMemory);
    const stb_vorbis_alloc arena{memory.data(), static_cast<int>(memory.size())};
    int error = 0;
    std::unique_ptr<stb_vorbis, CloseVorbis> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &arena));
    if (!vorbis) return soundReadFailure(sourceName, describe(error));

    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels != 1 && info.channels != 2)
        return soundReadFailure(sourceName, "unsupported channel count " + std::to_string(info.channels) +
                                                " (only mono and stereo are supported)");
    if (info.sample_rate == 0 || info.sample_rate > 384000)
        return soundReadFailure(sourceName, "implausible sample rate " + std::to_string(info.sample_rate));
    // The length is the last page's sample position; 0 when no last page is found (cut short).
    const std::size_t frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    if (frames == 0) return soundReadFailure(sourceName, "truncated: no last page gives the stream's length");
    const int channels = info.channels;
    const int rate = static_cast<int>(info.sample_rate);

    if (content == SoundContent::LengthOnly)
        return {std::make_shared<const AudioClip>(std::string(sourceName), channels, rate, frames), {}};

    // The length comes from the file; a damaged one may claim far more than its bytes can hold,
    // so the samples grow as they decode instead of being reserved up front.
    std::vector<float> samples;
    std::vector<float> block(4096 * static_cast<std::size_t>(channels));
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis.get(), channels, block.data(),
                                                                 static_cast<int>(block.size()));
        if (got <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got) * channels);
        if (samples.size() > frames * static_cast<std::size_t>(channels)) break;
    }
    const std::size_t decoded = samples.size() / static_cast<std::size_t>(channels);
    if (decoded != frames)
        return soundReadFailure(sourceName, "damaged: the stream decodes to " + std::to_string(decoded) +
                                                " frames but its last page says " + std::to_string(frames));
    return {std::make_shared<const AudioClip>(std::string(sourceName), channels, rate, std::move(samples)), {}};
}

}  // namespace engine
