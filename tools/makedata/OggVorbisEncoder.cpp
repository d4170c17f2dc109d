/*
 * Encodes mono float samples into an in-memory Ogg Vorbis file with libvorbis's VBR mode at the
 * encoder's sample rate and quality. Encode puts the three header packets on their own pages
 * first, then feeds the samples in chunks of 1024 and drains every finished block into packets and
 * pages. When the input runs out, a zero-length write asks the library to end the stream. An empty
 * result means the settings were refused.
 */
#include "OggVorbisEncoder.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

namespace {

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> OggVorbisEncoder::Encode(const std::vector<float>& samples, int serial,
                                              const std::string& title) const {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Only the info struct has been set up at this point, so it alone is cleared before returning
    // the empty vector.
    if (vorbis_encode_init_vbr(&info, 1, sampleRate_, quality_) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing here puts the headers on pages of their own, ahead of any audio.
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }

    constexpr size_t kChunk = 1024;
    size_t at = 0;
    bool endOfStream = false;
    while (!endOfStream) {
        // Once every sample has been fed, n becomes 0, and the zero-length write tells libvorbis
        // the input has ended.
        const size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // Only channel 0 is filled, matching the single channel passed at init.
            std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at),
                      samples.begin() + static_cast<std::ptrdiff_t>(at + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                    // The library marks the last page once the end of input has been analysed;
                    // seeing it ends the loop.
                    if (ogg_page_eos(&page) != 0) {
                        endOfStream = true;
                    }
                }
            }
        }
        // If no end page came out after the final write, whatever is still buffered is flushed
        // anyway.
        if (n == 0 && !endOfStream) {
            // Everything is analysed; put out what is left.
            while (ogg_stream_flush(&stream, &page) != 0) {
                AppendPage(out, page);
            }
            endOfStream = true;
        }
    }

    // Teardown runs in the reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
