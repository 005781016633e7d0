#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

// Every sound is decoded to, and mixed in, this one format: interleaved float stereo.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

inline std::int64_t msToFrames(double ms) {
    return static_cast<std::int64_t>(std::llround(ms * kMixRate / 1000.0));
}

inline double framesToMs(std::int64_t frames) {
    return static_cast<double>(frames) * 1000.0 / kMixRate;
}

// Volumes are gains from silent (0) to as recorded (1); eased tweens may overshoot, and NaN
// must not reach the mix.
inline float clampVolume(double volume) {
    if (!(volume > 0.0)) return 0.0f;
    return volume < 1.0 ? static_cast<float>(volume) : 1.0f;
}

}  // namespace platform
