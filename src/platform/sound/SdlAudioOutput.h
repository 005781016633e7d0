#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/SoundMixer.h"

namespace platform {

// The sound card: SDL's audio thread pulls the mix from the mixer, and touches nothing else.
class SdlAudioOutput {
public:
    // Null when SDL has no usable audio device; `error` says why.
    static std::unique_ptr<SdlAudioOutput> open(std::shared_ptr<SoundMixer> mixer,
                                                std::string& error);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

private:
    explicit SdlAudioOutput(std::shared_ptr<SoundMixer> mixer);

    std::shared_ptr<SoundMixer> mixer_;
    std::uint32_t device_ = 0;
};

}  // namespace platform
