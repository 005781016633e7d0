#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/MixFormat.h"

namespace platform {

// A decoded sound in the mix format.
struct SoundBuffer {
    std::vector<float> samples;  // kMixChannels values per frame

    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / kMixChannels; }
    double durationMs() const { return framesToMs(frames()); }
};

}  // namespace platform
