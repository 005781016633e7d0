#pragma once

#include <span>
#include <string>

namespace platform::websounds {

// The page's sounds' quality. Measured against their WAVs: the error stays 22 dB or more under
// the signal (noisy effects such as the shot and the explosion lowest, the tonal ones 27 to
// 38 dB), for 1.6 MB of Ogg in place of 13 MB of WAV; 0.4 saves 0.4 MB more but lets the shot's
// error up to 16 dB under its signal.
inline constexpr float kPageSoundQuality = 0.6f;

// The bytes of an Ogg Vorbis file of `samples` (interleaved by channel, full scale at 1) at
// `quality`, from -0.1 (smallest) to 1 (best). The same input always gives the same bytes, so
// the build's output does not change from one build to the next. Throws std::runtime_error
// when the encoder refuses the format.
std::string encodeOggVorbis(std::span<const float> samples, int channels, int sampleRate,
                            float quality);

}  // namespace platform::websounds
