#include "sfx/synth/WavEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::sfx {

namespace {

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string encodeWav(const Samples& sound) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(sound.size() * kBytesPerSample);
    std::string wav = "RIFF";
    wav.reserve(44 + dataBytes);
    putLittleEndian(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    putLittleEndian(wav, 16, 4);
    putLittleEndian(wav, 1, 2);  // integer PCM
    putLittleEndian(wav, kChannels, 2);
    putLittleEndian(wav, kSampleRate, 4);
    putLittleEndian(wav, kSampleRate * kChannels * kBytesPerSample, 4);
    putLittleEndian(wav, kChannels * kBytesPerSample, 2);
    putLittleEndian(wav, 8 * kBytesPerSample, 2);
    wav += "data";
    putLittleEndian(wav, dataBytes, 4);
    for (float sample : sound) {
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        putLittleEndian(wav, static_cast<std::uint16_t>(value), 2);
    }
    return wav;
}

}  // namespace platform::sfx
