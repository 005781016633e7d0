/*
 * Decodes a whole Ogg Vorbis stream in memory to floats and hands them to the mix format
 * conversion. Checks come in order of cost: byte size and Ogg structure first, then the header,
 * then the announced length, and only then the large allocation and the decode. A failed step
 * fills the error text and returns nothing, so a partly decoded sound never gets out.
 */
#include "platform/sound/VorbisDecoder.h"

#include <climits>
#include <memory>
#include <vector>

#include "platform/content/ContentSearchPath.h"
#include "platform/sound/MixConversion.h"
#include "platform/sound/OggPages.h"
#include "platform/sound/StbVorbis.h"

namespace platform {

namespace {

// Lets unique_ptr close the decoder on every return path, including the early error returns.
struct StreamClose {
    void operator()(stb_vorbis* stream) const { stb_vorbis_close(stream); }
};

// Words the codes that opening a stream can give. Codes without wording of their own keep their
// number in the message, so they can still be told apart.
std::string describeVorbisError(int code) {
    switch (code) {
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_feature_not_supported:
            return "uses a Vorbis feature the decoder lacks";
        case VORBIS_too_many_channels:
            return "has too many channels";
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream:
            return "damaged Vorbis stream";
        default:
            return "not a Vorbis stream (decoder error " + std::to_string(code) + ")";
    }
}

}  // namespace

std::optional<SoundBuffer> decodeVorbis(std::span<const unsigned char> bytes, std::string& error) {
    // The decoder takes the length as an int, so this must come before the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "too large to decode";
        return std::nullopt;
    }
    if (!isWholeOggStream(bytes, error)) return std::nullopt;
    int code = 0;
    const std::unique_ptr<stb_vorbis, StreamClose> stream(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr));
    if (!stream) {
        error = describeVorbisError(code);
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream.get());
    // The last page's position: the encoder's exact length, which a loop relies on.
    const std::size_t frames = stb_vorbis_stream_length_in_samples(stream.get());
    // Converted to stereo, the sound's bytes must still fit SDL's converter.
    const std::size_t mixBytes = frames * kMixChannels * sizeof(float);
    // Checked before the buffer is allocated, so an absurd length in the file cannot claim the
    // memory. With two mix channels of 4-byte floats a frame takes 8 bytes: 134217727 frames pass
    // and one more is refused.
    if (mixBytes > static_cast<std::size_t>(INT_MAX) / 2) {
        error = "too long to decode (" + std::to_string(frames) + " frames)";
        return std::nullopt;
    }
    std::vector<float> decoded(frames * static_cast<std::size_t>(info.channels));
    // The size passed in counts floats over all channels, but the result counts frames, which is
    // why it is compared with frames and not with decoded.size().
    const std::size_t got = static_cast<std::size_t>(stb_vorbis_get_samples_float_interleaved(
        stream.get(), info.channels, decoded.data(), static_cast<int>(decoded.size())));
    if (got != frames) {
        error = "damaged Vorbis stream: " + std::to_string(got) + " of its " +
                std::to_string(frames) + " frames decode";
        return std::nullopt;
    }
    // A stream of length zero passes the comparison above as 0 == 0, so it needs its own check.
    if (frames == 0) {
        error = "holds no audio";
        return std::nullopt;
    }
    // Describes the decoded floats at the stream's own rate and channel count; the conversion
    // brings both to the mix format.
    SDL_AudioSpec source{};
    source.format = AUDIO_F32SYS;
    source.channels = static_cast<Uint8>(info.channels);
    source.freq = static_cast<int>(info.sample_rate);
    return convertToMixFormat(source, reinterpret_cast<const Uint8*>(decoded.data()),
                              static_cast<Uint32>(decoded.size() * sizeof(float)), error);
}

std::optional<SoundBuffer> decodeVorbisFile(const std::string& path, std::string& error) {
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        error = "cannot open";
        return std::nullopt;
    }
    return decodeVorbis({reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()},
                        error);
}

}  // namespace platform
