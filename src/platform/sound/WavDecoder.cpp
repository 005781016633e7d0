#include "platform/sound/WavDecoder.h"

#include <SDL.h>

#include <memory>
#include <mutex>

#include "platform/sound/MixConversion.h"

namespace platform {

namespace {

constexpr const char* kNoAudio = "holds no audio";

struct SdlWavFree {
    void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};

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
