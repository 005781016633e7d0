/*
 * Turns interleaved float samples into an Ogg Vorbis file held in memory. Samples go to libvorbis
 * in chunks; after each one the finished blocks become packets, the packets fill Ogg pages, and
 * the pages are appended to one string. The headers must go in first and an end-of-input mark
 * last.
 */
#include "websounds/OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace platform::websounds {

namespace {

// libvorbis's encoder, from its setup to its teardown.
class Encoder {
public:
    Encoder(int channels, int sampleRate, float quality) : channels_(channels) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, channels, sampleRate, quality) != 0) {
            // A constructor that throws gets no destructor call, so the one struct set up so far
            // is cleared here.
            vorbis_info_clear(&info_);
            throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(channels) +
                                     " channels at " + std::to_string(sampleRate) +
                                     " Hz, quality " + std::to_string(quality));
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&state_, &info_);
        vorbis_block_init(&state_, &block_);
        ogg_stream_init(&stream_, kSerial);
    }
    // The libvorbis structs own heap memory and point at one another, so a copy would free the
    // same memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder() {
        // Teardown runs in reverse order of setup; info_ goes last because state_ keeps a pointer
        // to it.
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&state_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }

    // Good for one call per object: it ends the stream, and bytes_ is not emptied afterwards.
    std::string encode(std::span<const float> samples) {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&state_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The headers end their page, so the audio starts on a page of its own.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);

        const auto channels = static_cast<std::size_t>(channels_);
        // The division drops a trailing frame that lacks some of its channels.
        const std::size_t frames = samples.size() / channels;
        for (std::size_t first = 0; first < frames; first += kChunkFrames) {
            const std::size_t count = std::min(kChunkFrames, frames - first);
            // libvorbis takes one array per channel, so the interleaved input is split up here.
            // 10000 frames go in as 4096, 4096 and 1808.
            float** buffer = vorbis_analysis_buffer(&state_, static_cast<int>(count));
            for (std::size_t frame = 0; frame < count; ++frame) {
                for (std::size_t c = 0; c < channels; ++c) {
                    buffer[c][frame] = samples[(first + frame) * channels + c];
                }
            }
            vorbis_analysis_wrote(&state_, static_cast<int>(count));
            drain();
        }
        // A count of zero declares the end of input. libvorbis then releases its remaining blocks
        // and marks the last packet with e_o_s, which drain() needs to flush the final page.
        vorbis_analysis_wrote(&state_, 0);
        drain();
        return bytes_;
    }

private:
    // Tells apart streams sharing one Ogg file. With a single stream a constant is enough, and it
    // keeps the output repeatable.
    static constexpr long kSerial = 1;
    static constexpr std::size_t kChunkFrames = 4096;

    // The page points into memory owned by the Ogg stream, so its bytes are copied before the
    // stream is used again.
    void append(const ogg_page& page) {
        bytes_.append(reinterpret_cast<const char*>(page.header),
                      static_cast<std::size_t>(page.header_len));
        bytes_.append(reinterpret_cast<const char*>(page.body),
                      static_cast<std::size_t>(page.body_len));
    }

    // Every block the analysis has ready, as packets and then as the pages they fill.
    void drain() {
        while (vorbis_analysis_blockout(&state_, &block_) == 1) {
            // No packet is asked for here, because packets come out of the bitrate manager below.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&state_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) append(page);
                // The last packet must reach the file even if its page is not full.
                if (packet.e_o_s != 0) {
                    while (ogg_stream_flush(&stream_, &page) != 0) append(page);
                }
            }
        }
    }

    int channels_;
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state state_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    std::string bytes_;
};

}  // namespace

std::string encodeOggVorbis(std::span<const float> samples, int channels, int sampleRate,
                            float quality) {
    Encoder encoder(channels, sampleRate, quality);
    return encoder.encode(samples);
}

}  // namespace platform::websounds
