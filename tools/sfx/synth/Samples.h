#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace platform::sfx {

// Every sound is synthesised as mono float samples in [-1, 1] at this rate.
inline constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

inline std::size_t secondsToFrames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

inline double frameToSeconds(std::size_t frame) {
    return static_cast<double>(frame) / kSampleRate;
}

}  // namespace platform::sfx
