#include "platform/sound/WavDecoder.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace platform {

namespace {

constexpr const char* kNoAudio = "holds no audio";

struct SdlWavFree {
    void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};

// The whole file is converted in one pass: SDL's streaming resampler drops the last few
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
        error = kNoAudio;
        return std::nullopt;
    }
    return buffer;
}

}  // namespace

void prepareSampleConversion() {
    static std::once_flag prepared;
    // Format and channels only: building the resampler's table here would cost a few
    // milliseconds that sounds made at the mix rate never need.
    std::call_once(prepared, [] {
        SDL_AudioCVT cvt;
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kMixRate, AUDIO_F32SYS, kMixChannels, kMixRate);
    });
}

std::optional<SoundBuffer> decodeWavFile(const std::string& path, std::string& error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::string("cannot open: ") + SDL_GetError();
        return std::nullopt;
    }
    SDL_AudioSpec source;
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(file, 1, &source, &raw, &length) == nullptr) {
        error = std::string("not a readable WAV: ") + SDL_GetError();
        return std::nullopt;
    }
    std::unique_ptr<Uint8, SdlWavFree> data(raw);
    if (length == 0) {
        error = kNoAudio;
        return std::nullopt;
    }
    return convertToMixFormat(source, data.get(), length, error);
}

}  // namespace platform
