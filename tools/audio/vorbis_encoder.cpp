/*
 * Turns mono 16-bit samples into a complete Ogg Vorbis stream held in memory. Samples pass as
 * floats into the analysis state, which yields blocks; each block becomes packets through the
 * bitrate manager, and the Ogg stream gathers packets into pages that are appended to the result.
 * The three header packets must go in before audio, and the end must be signalled once the samples
 * run out.
 */
#include "tools/audio/vorbis_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace tools::audio {
namespace {

constexpr int kStreamSerial = 0x62726e6b;
constexpr long kBlockFrames = 1024;

// Copies the page at once, because its pointers refer to the stream's own storage, which later
// calls on the stream may reuse.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> encodeVorbis(const std::vector<std::int16_t>& mono, int sampleRate, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Only `info` has been set up here, so it is all that needs clearing before the throw.
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("libvorbis refuses mono at " + std::to_string(sampleRate) + " Hz, quality " +
                                 std::to_string(quality));
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "brannock-make-audio");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kStreamSerial);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // The headers end on a page of their own, so audio starts on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    std::size_t written = 0;
    bool ended = false;
    while (!ended) {
        // 2500 samples go in as 1024, 1024 and 452, then a round of 0; empty input starts with the
        // 0 round.
        const long frames = static_cast<long>(std::min<std::size_t>(kBlockFrames, mono.size() - written));
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
            // Dividing by 32768 maps -32768 to -1.0 and keeps 32767 just under 1.0.
            for (long i = 0; i < frames; ++i) buffer[0][i] = static_cast<float>(mono[written + i]) / 32768.0f;
            written += static_cast<std::size_t>(frames);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(frames));  // 0 frames marks the end
        // A round may yield no block, since the encoder buffers samples until it has enough, or
        // several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Guarantees the loop ends even if no page carried the end-of-stream flag.
        if (frames == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) append(out, page);
            ended = true;
        }
    }

    // `block` refers to `dsp` and `dsp` to `info`, so each is cleared before what it points to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace tools::audio
