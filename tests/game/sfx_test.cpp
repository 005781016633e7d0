/*
 * Checks the generated sound files against the list that names them, against a fresh synthesis and
 * against how the game plays them. The two name tables feed the parameterised suites; each file is
 * read whole, parsed into interleaved 16-bit samples and then measured by level per frame and by
 * step between frames. Effects are judged around their start offset, music at the jump where it
 * loops. The files have to be generated before these tests run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sfx/sounds/SoundCatalog.h"
#include "sfx/synth/WavEncoder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
// Levels in 16-bit steps: -60 dBFS is silence to the ear, -40 dBFS clearly heard.
constexpr int kSilent = 33;
// Full scale is 32768: times 10^(-60/20) it gives 32.8, so 33 above, and times 10^(-40/20) it
// gives 327.7, so 328.
constexpr int kAudible = 328;
// At most -1 dBFS, so nothing clips; at least -12 dBFS, so nothing is left faint.
constexpr int kLoudestAllowed = 29204;
// 32768 x 10^(-1/20) is 29204.5 and 32768 x 10^(-12/20) is 8230.96; both are cut to whole steps.
constexpr int kQuietestPeak = 8230;

const fs::path kContentDir = fs::path(ZP_SOURCE_DIR) / "content";
const fs::path kGeneratedDir = ZP_GENERATED_CONTENT_DIR;

// The effects as the game plays them: from this far into the file.
struct Effect {
    const char* name;
    double startMs;
};
constexpr Effect kEffects[] = {
    {"snd_coin", 120}, {"snd_enemy_explosion", 120}, {"snd_die", 120},      {"snd_info", 120},
    {"snd_shoot", 10}, {"chest_opening", 120},       {"got_treasure", 120}, {"over_button", 120},
};

// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// Effect. Without it, a failure would print the struct's raw bytes.
void PrintTo(const Effect& effect, std::ostream* out) {
    *out << effect.name;
}

// Every pass of the theme music starts this far into the file.
constexpr double kMusicStartMs = 60;
constexpr const char* kMusic[] = {"snd_bg_base", "snd_bg_sea", "snd_bg_space", "snd_bg_desert"};

// Eight effects, then four themes. A new sound needs an entry in one of the tables as well as in
// sounds.json, because the test of the list compares the counts.
std::vector<std::string> allSoundNames() {
    std::vector<std::string> names;
    for (const Effect& effect : kEffects) names.emplace_back(effect.name);
    for (const char* music : kMusic) names.emplace_back(music);
    return names;
}

// At 44100 Hz, 120 ms is 5292 frames and 60 ms is 2646.
std::int64_t msToFrames(double ms) {
    return std::llround(ms * kRate / 1000.0);
}

// Binary mode keeps every byte as it is. A file that cannot be opened gives an empty string, which
// both parsers below turn down.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Goes from the highest byte down, so the bytes 44 AC (hex) become 0xAC44, which is 44100. The
// caller must make sure that the bytes exist.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// A WAV file read from its chunks, as any player would read it.
struct Wav {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved by channel

    // A frame is one sample for each channel. The division needs at least one channel, which
    // parseWav insists on.
    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }
    // In stereo, frame 3 of channel 1 is sample 7. Returning int lets the callers take the
    // absolute value of -32768 without overflow.
    int at(std::int64_t frame, int channel) const {
        return samples[static_cast<std::size_t>(frame * channels + channel)];
    }
    int level(std::int64_t frame) const {
        int loudest = 0;
        for (int c = 0; c < channels; ++c) loudest = std::max(loudest, std::abs(at(frame, c)));
        return loudest;
    }
    // Compares each channel with itself, so a difference between left and right does not count as
    // a step.
    int step(std::int64_t from, std::int64_t to) const {
        int largest = 0;
        for (int c = 0; c < channels; ++c) {
            largest = std::max(largest, std::abs(at(to, c) - at(from, c)));
        }
        return largest;
    }
};

std::optional<Wav> parseWav(const std::string& bytes) {
    // The length is tested first, which keeps the reads after it in bounds. The RIFF size counts
    // everything after its own first 8 bytes, hence the subtraction.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0 ||
        littleEndian(bytes, 4, 4) != bytes.size() - 8) {
        return std::nullopt;
    }
    Wav wav;
    bool hasData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk that claims more bytes than the file holds makes the whole file invalid.
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(littleEndian(bytes, body, 2));
            wav.channels = static_cast<int>(littleEndian(bytes, body + 2, 2));
            wav.rate = static_cast<int>(littleEndian(bytes, body + 4, 4));
            wav.bits = static_cast<int>(littleEndian(bytes, body + 14, 2));
        } else if (id == "data" && wav.bits == 16) {
            // Reached only when an earlier format chunk gave 16 bits; samples that come before it
            // are skipped and the file ends up refused. An odd last byte is dropped.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(littleEndian(bytes, body + i, 2)));
            }
            hasData = true;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one byte of padding.
        at = body + size + (size & 1);
    }
    if (!hasData || wav.channels < 1) return std::nullopt;
    return wav;
}

Wav generated(const std::string& name) {
    const fs::path path = kGeneratedDir / "sounds" / (name + ".wav");
    std::optional<Wav> wav = parseWav(readFile(path));
    EXPECT_TRUE(wav.has_value()) << path << " is missing or not a WAV file";
    // The failure is already recorded. The spare value has one channel and no samples, so frames()
    // gives 0 instead of dividing by zero.
    return wav.value_or(Wav{1, 1, 0, 0, {}});
}

TEST(SoundContent, ListsEveryGameSoundAtTheFileTheToolGenerates) {
    // The last argument turns exceptions off; broken or empty input then gives a value that is not
    // an object.
    const nlohmann::json sounds =
        nlohmann::json::parse(readFile(kContentDir / "sounds.json"), nullptr, false);
    ASSERT_TRUE(sounds.is_object()) << "content/sounds.json is not a JSON object";
    // Equal counts, together with every name being found below, mean that the list has no extra
    // entries.
    EXPECT_EQ(sounds.size(), allSoundNames().size()) << sounds.dump();
    std::uintmax_t totalBytes = 0;
    for (const std::string& name : allSoundNames()) {
        SCOPED_TRACE(name);
        const std::string path = "sounds/" + name + ".wav";
        EXPECT_EQ(sounds.value(name, ""), path);
        // The loader looks in content/ first: nothing there may hide the generated file.
        EXPECT_FALSE(fs::exists(kContentDir / path));
        // Has to stop the test, since file_size throws for a missing file.
        ASSERT_TRUE(fs::exists(kGeneratedDir / path));
        totalBytes += fs::file_size(kGeneratedDir / path);
    }
    EXPECT_LT(totalBytes, 25u * 1000 * 1000);
}

class GeneratedSound : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedSound, Is16BitPcmAt44100HzAndLoudWithoutClipping) {
    const Wav wav = generated(GetParam());
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.rate, kRate);
    EXPECT_TRUE(wav.channels == 1 || wav.channels == 2) << wav.channels;
    int peak = 0;
    for (std::int64_t frame = 0; frame < wav.frames(); ++frame) {
        peak = std::max(peak, wav.level(frame));
    }
    EXPECT_LE(peak, kLoudestAllowed);
    EXPECT_GE(peak, kQuietestPeak);
}

TEST_P(GeneratedSound, IsWhatAFreshSynthesisWrites) {
    const sfx::SoundRecipe* recipe = sfx::findSoundRecipe(GetParam());
    ASSERT_NE(recipe, nullptr);
    const std::string fresh = sfx::encodeWav(recipe->synthesise());
    // Compared whole, but reported by the first differing byte rather than megabytes of dump.
    const std::string built = readFile(kGeneratedDir / "sounds" / (GetParam() + ".wav"));
    // Must come before the comparison: the three-iterator mismatch reads as many bytes of the
    // second string as the first one has.
    ASSERT_EQ(built.size(), fresh.size());
    const auto mismatch = std::mismatch(built.begin(), built.end(), fresh.begin());
    EXPECT_TRUE(mismatch.first == built.end())
        << "first difference at byte " << (mismatch.first - built.begin());
}

INSTANTIATE_TEST_SUITE_P(AllSounds, GeneratedSound, ::testing::ValuesIn(allSoundNames()),
                         [](const auto& test) { return test.param; });

class GeneratedEffect : public ::testing::TestWithParam<Effect> {};

TEST_P(GeneratedEffect, IsShortAndHeardRightFromWhereTheGameStartsIt) {
    const Wav wav = generated(GetParam().name);
    ASSERT_GT(wav.frames(), 0);
    EXPECT_LT(wav.frames(), 2 * kRate);
    // For an offset of 120 ms, sound may begin at frame 5292 at the earliest and must be clearly
    // heard by 6615, which is 30 ms later.
    const std::int64_t start = msToFrames(GetParam().startMs);
    std::int64_t firstSound = 0;
    while (firstSound < wav.frames() && wav.level(firstSound) <= kSilent) ++firstSound;
    std::int64_t firstHeard = firstSound;
    while (firstHeard < wav.frames() && wav.level(firstHeard) <= kAudible) ++firstHeard;
    // Nothing is lost before the start, and nothing keeps the player waiting after it.
    EXPECT_GE(firstSound, start);
    EXPECT_LE(firstHeard, start + msToFrames(30));
    EXPECT_LE(wav.level(wav.frames() - 1), kSilent) << "ends in a click";
}

INSTANTIATE_TEST_SUITE_P(AllEffects, GeneratedEffect, ::testing::ValuesIn(kEffects),
                         [](const auto& test) { return std::string(test.param.name); });

class GeneratedMusic : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedMusic, LoopsWithoutASeamFromWhereEveryPassStarts) {
    const Wav wav = generated(GetParam());
    const std::int64_t start = msToFrames(kMusicStartMs);
    const std::int64_t last = wav.frames() - 1;
    // Leaves room for the 32 steps before the end and the 32 after the start, so that no index
    // leaves the file.
    ASSERT_GT(last, start + 64);
    // The stretch before the start offset is not part of the loop and does not count towards its
    // length.
    const double loopSeconds = static_cast<double>(wav.frames() - start) / kRate;
    EXPECT_GE(loopSeconds, 20.0);
    EXPECT_LE(loopSeconds, 60.0);
    // The jump from the last sample back to the restart is one more step of the music: no
    // larger than the steps just before and just after it.
    int neighbourSteps = 0;
    for (std::int64_t i = 1; i <= 32; ++i) {
        neighbourSteps = std::max(neighbourSteps, wav.step(last - i, last - i + 1));
        neighbourSteps = std::max(neighbourSteps, wav.step(start + i - 1, start + i));
    }
    EXPECT_LE(wav.step(last, start), neighbourSteps);
}

INSTANTIATE_TEST_SUITE_P(AllThemes, GeneratedMusic, ::testing::ValuesIn(kMusic),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
}  // namespace platform
