// Encodes the game's sounds for the web build: websounds WAV_DIR OUTPUT_DIR NAME... reads each
// WAV_DIR/NAME.wav (16-bit PCM, as tools/sfx writes them) and writes OUTPUT_DIR/NAME.ogg. Each
// encoding is decoded back as the page will decode it; one that does not come back with every
// frame of its WAV (a loop would gain a gap or lose its end) fails the build.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sound/VorbisDecoder.h"
#include "platform/sound/WavDecoder.h"
#include "websounds/Fidelity.h"
#include "websounds/OggVorbisEncoder.h"

namespace {

namespace fs = std::filesystem;

// SDL allocates the WAV's bytes, so they have to be released through SDL_FreeWAV rather than
// delete.
struct SdlWavFree {
    void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};

struct Pcm {
    std::vector<float> samples;
    int channels = 0;
    int rate = 0;
};

// Keeps the file's own channel count and rate, so the encoder gets the sound without any
// resampling or remixing.
Pcm readPcm16Wav(const fs::path& path) {
    SDL_AudioSpec spec;
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &raw, &length) == nullptr) {
        throw std::runtime_error("cannot read " + path.string() + ": " + SDL_GetError());
    }
    // Owned before the format check, so the buffer is freed when that check throws as well as on
    // return.
    const std::unique_ptr<Uint8, SdlWavFree> data(raw);
    if (spec.format != AUDIO_S16LSB) {
        throw std::runtime_error(path.string() + " is not 16-bit PCM");
    }
    Pcm pcm{{}, spec.channels, spec.freq};
    const std::size_t count = length / sizeof(std::int16_t);
    pcm.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each sample is assembled from its two bytes, low one first, so the result does not
        // depend on the machine's byte order. Bytes 0x00 and 0x80 make 0x8000, which is -32768 as
        // a signed value and -1.0 after scaling; the largest, 32767, lands just under 1.
        const auto low = static_cast<std::uint16_t>(raw[2 * i]);
        const auto high = static_cast<std::uint16_t>(raw[2 * i + 1]);
        const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
        pcm.samples[i] = static_cast<float>(value) / 32768.0f;
    }
    return pcm;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings a late write error to light here, since the stream's destructor would
    // swallow it. A failed open is caught too, as the stream stays in its failed state.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// `what` only labels the error message; the bytes come from memory, before any file of that name
// has been written.
platform::SoundBuffer decodeOrThrow(const std::string& what, const std::string& bytes) {
    std::string error;
    const std::span<const unsigned char> view(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              bytes.size());
    auto sound = platform::decodeVorbis(view, error);
    if (!sound) throw std::runtime_error(what + " does not decode: " + error);
    return std::move(*sound);
}

void encodeSound(const fs::path& wav, const fs::path& ogg) {
    const Pcm pcm = readPcm16Wav(wav);
    const std::string bytes = platform::websounds::encodeOggVorbis(
        pcm.samples, pcm.channels, pcm.rate, platform::websounds::kPageSoundQuality);
    std::string error;
    // The WAV is read a second time, now through the platform's decoder, so that both sides of the
    // comparison are SoundBuffers rather than raw file samples.
    const auto original = platform::decodeWavFile(wav.string(), error);
    if (!original) throw std::runtime_error("cannot decode " + wav.string() + ": " + error);
    const platform::SoundBuffer encoded = decodeOrThrow(ogg.string(), bytes);
    // Must come before measureFidelity, which walks both sounds with one index and needs them
    // equally long.
    if (encoded.frames() != original->frames()) {
        throw std::runtime_error(ogg.string() + " decodes to " + std::to_string(encoded.frames()) +
                                 " frames, its WAV has " + std::to_string(original->frames()));
    }
    // Written only once the decoded length has matched, so an encoding that fails leaves no new
    // file behind.
    writeFile(ogg, bytes);
    // These figures are only printed: a poor error level or a large seam step does not stop the
    // build.
    const auto fidelity = platform::websounds::measureFidelity(*original, encoded);
    std::printf(
        "%s: %.0f kB WAV, %.0f kB Ogg; %lld frames; error %.1f dB; seam step %.4f "
        "(WAV's largest near it %.4f)\n",
        wav.stem().c_str(), static_cast<double>(fs::file_size(wav)) / 1e3,
        static_cast<double>(bytes.size()) / 1e3, static_cast<long long>(encoded.frames()),
        fidelity.errorDb, fidelity.seamStep, fidelity.originalStepNearSeam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: " << argv[0] << " WAV_DIR OUTPUT_DIR NAME...\n";
        return 2;
    }
    const fs::path wavDir = argv[1];
    const fs::path outputDir = argv[2];
    // The first failure ends the run with status 1. Sounds already written stay in place, and the
    // names after it are not tried.
    try {
        fs::create_directories(outputDir);
        platform::prepareSampleConversion();
        for (int i = 3; i < argc; ++i) {
            const std::string name = argv[i];
            encodeSound(wavDir / (name + ".wav"), outputDir / (name + ".ogg"));
        }
    } catch (const std::exception& e) {
        std::cerr << "websounds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
