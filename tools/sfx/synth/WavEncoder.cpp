/*
 * Clips float samples, rounds them to signed 16-bit values and wraps them as a single-channel WAV.
 */
#include "sfx/synth/WavEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sound/WavEncoding.h"

namespace platform::sfx {

std::string encodeWav(const Samples& sound) {
    std::vector<std::int16_t> quantised;
    quantised.reserve(sound.size());
    for (float sample : sound) {
        // Clamping comes before the narrowing cast, so 1.5 becomes 32767 and -1.5 becomes -32767.
        quantised.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
    }
    return encodePcm16Wav(int(kSampleRate), 1, quantised);
}

}  // namespace platform::sfx
