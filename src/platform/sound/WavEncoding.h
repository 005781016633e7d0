#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The bytes of a 16-bit PCM WAV file; `samples` are interleaved by channel.
std::string encodePcm16Wav(int sampleRate, int channels, const std::vector<std::int16_t>& samples);

}  // namespace platform
