#include "platform/sound/MixConversion.h"

#include <cstring>

namespace platform {

// The whole sound is converted in one pass: SDL's streaming resampler drops the last few
// hundred frames when flushed, which cuts the end off short effects.
std::optional<SoundBuffer> convertToMixFormat(const SDL_AudioSpec& source, const Uint8* data,
                                              Uint32 length, std::string& error) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_F32SYS,
                          kMixChannels, kMixRate) < 0) {
        error = std::string("cannot convert: ") + SDL_GetError();
        return std::nullopt;
    }
    const std::size_t bytes = std::size_t{length} * static_cast<std::size_t>(cvt.len_mult);
    SoundBuffer buffer;
    buffer.samples.resize((bytes + sizeof(float) - 1) / sizeof(float));
    cvt.buf = reinterpret_cast<Uint8*>(buffer.samples.data());
    cvt.len = static_cast<int>(length);
    std::memcpy(cvt.buf, data, length);
    if (SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert: ") + SDL_GetError();
        return std::nullopt;
    }
    buffer.samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
    if (buffer.frames() == 0) {
        error = "holds no audio";
        return std::nullopt;
    }
    return buffer;
}

}  // namespace platform
