#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/sound/SoundLibrary.h"
#include "platform/sound/VorbisDecoder.h"
#include "platform/sound/WavDecoder.h"
#include "support/ScratchFolder.h"
#include "websounds/Fidelity.h"
#include "websounds/OggVorbisEncoder.h"

namespace platform {
namespace {

using websounds::encodeOggVorbis;
using websounds::kPageSoundQuality;
using websounds::measureFidelity;

std::span<const unsigned char> bytesOf(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// A chord plucked every quarter of a second, interleaved over `channels` (the right side a
// fifth higher, so a swapped or dropped channel shows).
std::vector<float> pluckedChord(int rate, int channels, double seconds = 0.25) {
    std::vector<float> samples;
    const auto frames = static_cast<int>(rate * seconds);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double sincePluck = std::fmod(t, 0.25);
        const double envelope = std::min(1.0, sincePluck * 200) * std::exp(-sincePluck * 6);
        for (int c = 0; c < channels; ++c) {
            const double root = 220.0 * (c == 0 ? 1.0 : 1.5);
            samples.push_back(float(
                0.5 * envelope *
                (std::sin(2 * M_PI * root * t) + 0.5 * std::sin(2 * M_PI * root * 2.01 * t))));
        }
    }
    return samples;
}

// The same samples in the mix format, as decodeVorbis gives them for a 44.1 kHz source.
SoundBuffer inMixFormat(const std::vector<float>& samples, int channels) {
    SoundBuffer buffer;
    for (std::size_t i = 0; i < samples.size(); i += channels) {
        buffer.samples.push_back(samples[i]);
        buffer.samples.push_back(samples[i + channels - 1]);
    }
    return buffer;
}

SoundBuffer decodeOrFail(const std::string& bytes) {
    std::string error;
    auto sound = decodeVorbis(bytesOf(bytes), error);
    EXPECT_TRUE(sound) << error;
    return sound ? std::move(*sound) : SoundBuffer{};
}

TEST(VorbisDecoder, GivesBackEveryFrameTheEncoderTookAtItsQuality) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::vector<float> chord = pluckedChord(kMixRate, channels);
        const SoundBuffer decoded =
            decodeOrFail(encodeOggVorbis(chord, channels, kMixRate, kPageSoundQuality));
        const SoundBuffer original = inMixFormat(chord, channels);
        ASSERT_EQ(decoded.frames(), original.frames());
        EXPECT_LT(measureFidelity(original, decoded).errorDb, -25.0);
    }
}

TEST(VorbisDecoder, ConvertsOtherRatesToTheMixRate) {
    const std::vector<float> chord = pluckedChord(22050, 1, 0.5);
    const SoundBuffer decoded = decodeOrFail(encodeOggVorbis(chord, 1, 22050, kPageSoundQuality));
    EXPECT_NEAR(decoded.durationMs(), 500.0, 1.0);
}

// Lengths that are not whole blocks of the codec: the last page says where the sound ends.
TEST(VorbisDecoder, KeepsTheExactLengthOfShortSounds) {
    for (int frames : {1, 100, 1025, 4097}) {
        SCOPED_TRACE(frames);
        const std::vector<float> samples(static_cast<std::size_t>(frames), 0.25f);
        EXPECT_EQ(decodeOrFail(encodeOggVorbis(samples, 1, kMixRate, kPageSoundQuality)).frames(),
                  frames);
    }
}

// --- Files it refuses ---------------------------------------------------------------------

// The Ogg pages of a file, each as header and body, to take apart and put back together.
std::vector<std::pair<std::string, std::string>> pagesOf(const std::string& file) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::copy(file.begin(), file.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    std::vector<std::pair<std::string, std::string>> pages;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        pages.emplace_back(std::string(reinterpret_cast<char*>(page.header), page.header_len),
                           std::string(reinterpret_cast<char*>(page.body), page.body_len));
    }
    ogg_sync_clear(&sync);
    return pages;
}

// The file with page `index`'s body scrambled and its checksum made right again, so only the
// decoder can tell.
std::string withScrambledPage(const std::string& file, std::size_t index) {
    std::string out;
    auto pages = pagesOf(file);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto& [header, body] = pages[i];
        if (i == index) {
            for (std::size_t b = 0; b < body.size(); ++b) body[b] = char(body[b] ^ (0x5a + b));
            ogg_page page{reinterpret_cast<unsigned char*>(header.data()), long(header.size()),
                          reinterpret_cast<unsigned char*>(body.data()), long(body.size())};
            ogg_page_checksum_set(&page);
        }
        out += header + body;
    }
    return out;
}

// One packet that is not Vorbis, in a well-formed Ogg stream of its own.
std::string oggStreamOfJunk() {
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::string junk = "\x01vorbis but not really, just text";
    ogg_packet packet{reinterpret_cast<unsigned char*>(junk.data()), long(junk.size()), 1, 1, 0, 0};
    ogg_stream_packetin(&stream, &packet);
    std::string out;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        out.append(reinterpret_cast<char*>(page.header), page.header_len);
        out.append(reinterpret_cast<char*>(page.body), page.body_len);
    }
    ogg_stream_clear(&stream);
    return out;
}

struct RefusedCase {
    const char* label;
    std::function<std::string(const std::string& good)> damage;
    const char* reason;  // part of the error

    friend void PrintTo(const RefusedCase& testCase, std::ostream* os) { *os << testCase.label; }
};

class VorbisDecoderRefuses : public ::testing::TestWithParam<RefusedCase> {};

// Three seconds of sound: the two pages of headers and several of audio.
const std::string& goodFile() {
    static const std::string file =
        encodeOggVorbis(pluckedChord(kMixRate, 1, 3.0), 1, kMixRate, kPageSoundQuality);
    return file;
}

TEST_P(VorbisDecoderRefuses, WithTheReason) {
    const std::string& good = goodFile();
    ASSERT_GE(pagesOf(good).size(), 4u);
    std::string error;
    EXPECT_FALSE(decodeVorbis(bytesOf(GetParam().damage(good)), error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, VorbisDecoderRefuses,
    ::testing::Values(
        RefusedCase{"Empty", [](const std::string&) { return std::string(); }, "not an Ogg file"},
        RefusedCase{"Text", [](const std::string&) { return std::string("plain text, no sound"); },
                    "not an Ogg file"},
        RefusedCase{"CutInItsHeaders", [](const std::string& good) { return good.substr(0, 60); },
                    "truncated"},
        RefusedCase{"CutInTheMiddle",
                    [](const std::string& good) { return good.substr(0, good.size() / 2); },
                    "truncated"},
        RefusedCase{"CutBeforeItsLastPage",
                    [](const std::string& good) { return good.substr(0, good.rfind("OggS")); },
                    "ends before its last page"},
        RefusedCase{"AByteChanged",
                    [](const std::string& good) {
                        std::string bad = good;
                        bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x10);
                        return bad;
                    },
                    "fails its checksum"},
        RefusedCase{"JunkAfterIt", [](const std::string& good) { return good + "junk"; },
                    "more data after"},
        RefusedCase{"OggButNotVorbis", [](const std::string&) { return oggStreamOfJunk(); },
                    "not a Vorbis stream"},
        RefusedCase{"ScrambledCodebooks",
                    [](const std::string& good) { return withScrambledPage(good, 1); },
                    "Vorbis stream"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Audio pages scrambled behind right checksums: the decoder must come back, with or without
// sound, and never read or write out of bounds (the sanitizer builds watch that).
TEST(VorbisDecoder, SurvivesScrambledAudio) {
    const std::string& good = goodFile();
    const std::size_t pages = pagesOf(good).size();
    for (std::size_t index = 2; index < pages; ++index) {
        SCOPED_TRACE(index);
        std::string error;
        const auto sound = decodeVorbis(bytesOf(withScrambledPage(good, index)), error);
        EXPECT_TRUE(sound || !error.empty());
    }
}

TEST(VorbisDecoder, NamesAMissingFile) {
    ScratchFolder scratch;
    std::string error;
    EXPECT_FALSE(decodeVorbisFile(scratch.file("missing.ogg"), error));
    EXPECT_EQ(error, "cannot open");
}

TEST(SoundLibraryOgg, LoadsAFileNamedOggAsVorbis) {
    ScratchFolder scratch;
    const std::string path = scratch.file("chord.ogg");
    std::ofstream(path, std::ios::binary)
        << encodeOggVorbis(pluckedChord(kMixRate, 1), 1, kMixRate, kPageSoundQuality);
    SoundLibrary library;
    ASSERT_TRUE(library.load("chord", path)) << library.lastError();
    EXPECT_EQ(library.find("chord")->frames(), static_cast<std::int64_t>(kMixRate * 0.25));
}

// --- The sounds the page ships --------------------------------------------------------------

// Every sound the page loads as the host build encoded it, against the WAV the desktop plays:
// every frame there (the background loops restart seamlessly only at their exact length), the
// error well under the signal, and no click where a loop wraps round.
TEST(ShippedOggSounds, SoundLikeTheirWavs) {
    std::ifstream listing(std::string(ZP_SOURCE_DIR) + "/content/sounds.json");
    const auto sounds = nlohmann::json::parse(listing);
    ASSERT_FALSE(sounds.empty());
    for (const auto& [name, file] : sounds.items()) {
        SCOPED_TRACE(name);
        std::string error;
        const auto wav = decodeWavFile(
            std::string(ZP_GENERATED_CONTENT_DIR) + "/" + file.get<std::string>(), error);
        ASSERT_TRUE(wav) << error;
        const auto ogg =
            decodeVorbisFile(std::string(ZP_WEB_SOUNDS_DIR) + "/" + name + ".ogg", error);
        ASSERT_TRUE(ogg) << error;
        ASSERT_EQ(ogg->frames(), wav->frames());
        const auto fidelity = measureFidelity(*wav, *ogg);
        EXPECT_LT(fidelity.errorDb, -20.0);
        EXPECT_LE(fidelity.seamStep, 2 * fidelity.originalStepNearSeam + 0.01);
    }
}

}  // namespace
}  // namespace platform
