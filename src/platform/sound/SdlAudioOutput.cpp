/*
 * Opens an SDL playback device whose callback pulls frames from the mixer. open() starts SDL's
 * audio subsystem first, then builds the object, so that its destructor undoes the start on later
 * failures too. The device gets a raw mixer pointer, which the object's shared ownership keeps
 * valid until the device is closed.
 */
#include "platform/sound/SdlAudioOutput.h"

#include <SDL.h>

namespace platform {

namespace {

// SDL counts in bytes, the mixer in frames: a frame is two floats, 8 bytes, so 8192 bytes ask for
// 1024 frames.
void SDLCALL fillFromMixer(void* mixer, Uint8* stream, int bytes) {
    constexpr int kFrameBytes = static_cast<int>(sizeof(float)) * kMixChannels;
    static_cast<SoundMixer*>(mixer)->mix(reinterpret_cast<float*>(stream), bytes / kFrameBytes);
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::shared_ptr<SoundMixer> mixer,
                                                     std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio unavailable: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(std::move(mixer)));
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kMixChannels;
    wanted.samples = 1024;
    wanted.callback = fillFromMixer;
    wanted.userdata = output->mixer_.get();
    // No changes allowed: SDL converts to whatever the hardware wants, so the mix format holds.
    SDL_AudioSpec obtained;
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (output->device_ == 0) {
        error = std::string("cannot open audio device on driver '") +
                (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none") +
                "': " + SDL_GetError();
        return nullptr;
    }
    // SDL opens devices paused; the callback starts running only from here.
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput(std::shared_ptr<SoundMixer> mixer) : mixer_(std::move(mixer)) {}

// Closing the device comes first, as it ends the callbacks; mixer_ is released only after this
// body. device_ is 0 when opening failed.
SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
