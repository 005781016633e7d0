/*
 * Builds the whole WAV file in memory: a 44-byte header whose sizes derive from the sample count,
 * then the samples.
 */
#include "platform/sound/WavEncoding.h"

namespace platform {

namespace {

// Shifting makes the byte order independent of the host: 0x1234 in 2 bytes gives 34 12.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string encodePcm16Wav(int sampleRate, int channels, const std::vector<std::int16_t>& samples) {
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto count = static_cast<std::uint32_t>(channels);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    wav.reserve(44 + dataBytes);
    // The RIFF size leaves out its own first 8 bytes. Three mono samples make 6 data bytes, a
    // 50-byte file and 42 here.
    putLittleEndian(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    putLittleEndian(wav, 16, 4);
    putLittleEndian(wav, 1, 2);  // integer PCM
    putLittleEndian(wav, count, 2);
    putLittleEndian(wav, rate, 4);
    putLittleEndian(wav, rate * count * 2, 4);
    putLittleEndian(wav, count * 2, 2);
    putLittleEndian(wav, 16, 2);
    wav += "data";
    putLittleEndian(wav, dataBytes, 4);
    for (std::int16_t sample : samples) putLittleEndian(wav, static_cast<std::uint16_t>(sample), 2);
    return wav;
}

}  // namespace platform
