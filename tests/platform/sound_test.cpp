/*
 * Tests sound from file to output: loading WAV files into a library, mixing voices into stereo
 * float, controlling them through channels, and a system that joins these parts. The WAV data is
 * generated and written to a scratch folder, so expected samples follow from known constants.
 * Mixer tests pull frames by hand, which makes each call advance playback by an exact amount.
 * System tests mostly run without a device and move a fake clock that channels consult when asked;
 * one runs on SDL's dummy driver, where a callback plays in real time and the test has to poll.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Log.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/SoundSystem.h"
#include "platform/sound/WavEncoding.h"
#include "support/ScratchFolder.h"

namespace platform {
namespace {

// `ms` of one constant frame: left (and right, for stereo) as 16-bit values.
std::string constantWav(int rate, int channels, double ms, std::int16_t left, std::int16_t right) {
    std::vector<std::int16_t> samples;
    // The cast drops a partial frame: 50 ms at 22050 Hz is 1102.5 frames and gives 1102, slightly
    // under 50 ms.
    const auto frames = static_cast<int>(rate * ms / 1000.0);
    for (int i = 0; i < frames; ++i) {
        samples.push_back(left);
        if (channels == 2) samples.push_back(right);
    }
    return encodePcm16Wav(rate, channels, samples);
}

class SoundFiles : public ::testing::Test {
protected:
    // Runs after the fixture's members are built, so it affects only sound systems opened later,
    // in a test body. SDL reads the variable when audio starts, so it must be set before such a
    // system is made.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    std::string write(const std::string& fileName, const std::string& bytes) const {
        std::string path = scratch_.file(fileName);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the caller gets the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    ScratchFolder scratch_;
};

// --- SoundLibrary -------------------------------------------------------------------------

struct BrokenFileCase {
    const char* label;
    // Kept apart from an empty string, which would mean a file that exists but holds nothing.
    std::optional<std::string> bytes;  // none: the file does not exist

    friend void PrintTo(const BrokenFileCase& testCase, std::ostream* os) { *os << testCase.label; }
};

class SoundLibraryBrokenFile : public SoundFiles,
                               public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(SoundLibraryBrokenFile, FailsWithNameAndPathInTheError) {
    // The missing case gets a path in the scratch folder that nothing has written, so the same
    // path check on the error text works for every case.
    const std::string path =
        GetParam().bytes ? write("bad.wav", *GetParam().bytes) : scratch_.file("missing.wav");
    SoundLibrary library;
    EXPECT_FALSE(library.load("jump", path));
    EXPECT_FALSE(library.has("jump"));
    EXPECT_EQ(library.find("jump"), nullptr);
    EXPECT_NE(library.lastError().find("'jump'"), std::string::npos) << library.lastError();
    EXPECT_NE(library.lastError().find(path), std::string::npos) << library.lastError();
}

// The cases go from no file at all, through bytes that are not a WAV and a WAV cut after 20 bytes,
// to a well-formed one without samples. The last shows that a sound of zero frames counts as a
// failed load.
INSTANTIATE_TEST_SUITE_P(
    Files, SoundLibraryBrokenFile,
    ::testing::Values(BrokenFileCase{"Missing", std::nullopt},
                      BrokenFileCase{"NotAWav", std::string("this is plain text, not audio")},
                      BrokenFileCase{"TruncatedHeader",
                                     encodePcm16Wav(44100, 2, {1, 2}).substr(0, 20)},
                      BrokenFileCase{"NoFrames", encodePcm16Wav(44100, 2, {})}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(SoundFiles, FailedReloadKeepsTheEarlierSound) {
    SoundLibrary library;
    ASSERT_TRUE(library.load("coin", write("coin.wav", constantWav(44100, 1, 10, 1000, 0))))
        << library.lastError();
    // Comparing pointers shows that the very same buffer stays in the library, not an equal one
    // loaded again.
    const auto before = library.find("coin");
    EXPECT_FALSE(library.load("coin", write("junk.wav", "junk")));
    EXPECT_TRUE(library.has("coin"));
    EXPECT_EQ(library.find("coin"), before);
}

struct WavFormatCase {
    const char* label;
    int rate;
    int channels;
    std::int16_t left;
    std::int16_t right;  // mono files play the left value on both sides

    friend void PrintTo(const WavFormatCase& testCase, std::ostream* os) { *os << testCase.label; }
};

class SoundLibraryFormat : public SoundFiles,
                           public ::testing::WithParamInterface<WavFormatCase> {};

// The source rate differs between cases but the duration must stay near 200 ms, so a file taken
// over without resampling would fail there: 22050 Hz data read as 44100 Hz would last 100 ms.
TEST_P(SoundLibraryFormat, ConvertsToFloatStereoAtTheMixRate) {
    const WavFormatCase& format = GetParam();
    SoundLibrary library;
    ASSERT_TRUE(library.load(
        "tone", write("tone.wav",
                      constantWav(format.rate, format.channels, 200, format.left, format.right))))
        << library.lastError();
    const auto sound = library.find("tone");
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->durationMs(), 200.0, 2.0);
    // Samples are interleaved, so frame n sits at 2n and 2n + 1. The middle is probed because
    // resampling can disturb a constant signal near its edges.
    const std::int64_t middle = sound->frames() / 2;
    // Dividing by 32768 maps 16-bit values to floats: 16384 becomes 0.5 and -8192 becomes -0.25.
    const float expectedRight = float(format.channels == 2 ? format.right : format.left) / 32768.0f;
    EXPECT_NEAR(sound->samples[middle * 2], float(format.left) / 32768.0f, 1e-3);
    EXPECT_NEAR(sound->samples[middle * 2 + 1], expectedRight, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundLibraryFormat,
                         ::testing::Values(WavFormatCase{"Stereo44100", 44100, 2, 16384, -8192},
                                           WavFormatCase{"Mono22050", 22050, 1, 16384, 0},
                                           WavFormatCase{"Stereo48000", 48000, 2, -4096, 24576}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// --- SoundMixer: the function the audio callback runs -------------------------------------

// Frame i holds +ramp[i] on the left and -ramp[i] on the right, so offsets, wraps and swapped
// channels all show.
std::shared_ptr<const SoundBuffer> rampSound(const std::vector<float>& ramp) {
    auto sound = std::make_shared<SoundBuffer>();
    for (float value : ramp) {
        sound->samples.push_back(value);
        sound->samples.push_back(-value);
    }
    return sound;
}

// Mixes the next `frames` frames and returns the left side. Each call moves the mixer on, so
// successive calls hear successive parts of a sound. The right side is checked here against the
// negated left, which holds only for sounds made by rampSound.
std::vector<float> mixLeft(SoundMixer& mixer, int frames) {
    // Prefilled with a value no mix yields, so a frame that the mixer leaves unwritten fails the
    // mirror check instead of passing as silence.
    std::vector<float> out(static_cast<std::size_t>(frames) * kMixChannels, 99.0f);
    mixer.mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) {
        const auto frame = static_cast<std::size_t>(i) * 2;
        EXPECT_FLOAT_EQ(out[frame + 1], -out[frame]) << "frame " << i;
        left.push_back(out[frame]);
    }
    return left;
}

struct PlaybackShapeCase {
    const char* label;
    int startFrame;
    int loops;
    std::vector<float> heard;  // first 12 frames mixed from a 5-frame ramp 0.1 .. 0.5
    bool playingAfter;
    // In frames of the sound itself, not frames mixed; 5 is its end.
    int positionFrameAfter;

    friend void PrintTo(const PlaybackShapeCase& testCase, std::ostream* os) {
        *os << testCase.label;
    }
};

class SoundMixerShape : public ::testing::TestWithParam<PlaybackShapeCase> {};

TEST_P(SoundMixerShape, PlaysFromTheOffsetForEveryPass) {
    const PlaybackShapeCase& shape = GetParam();
    auto mixer = std::make_shared<SoundMixer>();
    auto voice = std::make_shared<SoundVoice>(rampSound({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}),
                                              framesToMs(shape.startFrame), shape.loops, 1.0);
    mixer->start(voice);
    const std::vector<float> heard = mixLeft(*mixer, 12);
    ASSERT_EQ(heard.size(), shape.heard.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_FLOAT_EQ(heard[i], shape.heard[i]) << "frame " << i;
    }
    EXPECT_EQ(mixer->isPlaying(*voice), shape.playingAfter);
    EXPECT_DOUBLE_EQ(mixer->positionMs(*voice), framesToMs(shape.positionFrameAfter));
}

// Zero loops and one loop both give a single pass. With offset 2 and three loops, each pass is
// frames 2 to 4, so nine frames sound and three are silent. With offset 1 a pass is four frames,
// so twelve frames end exactly on a pass boundary and the position is already back at 1, not at 5.
// Offset 9 lies past the end: nothing is heard, the voice is over and its position is held to 5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SoundMixerShape,
    ::testing::Values(
        PlaybackShapeCase{
            "OnceWithZeroLoops", 0, 0, {.1f, .2f, .3f, .4f, .5f, 0, 0, 0, 0, 0, 0, 0}, false, 5},
        PlaybackShapeCase{
            "OnceWithOneLoop", 0, 1, {.1f, .2f, .3f, .4f, .5f, 0, 0, 0, 0, 0, 0, 0}, false, 5},
        PlaybackShapeCase{
            "OffsetSkipsFrames", 3, 1, {.4f, .5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 5},
        PlaybackShapeCase{"LoopsWrapToTheOffset",
                          2,
                          3,
                          {.3f, .4f, .5f, .3f, .4f, .5f, .3f, .4f, .5f, 0, 0, 0},
                          false,
                          5},
        PlaybackShapeCase{"StillLoopingMidPass",
                          1,
                          999,
                          {.2f, .3f, .4f, .5f, .2f, .3f, .4f, .5f, .2f, .3f, .4f, .5f},
                          true,
                          1},
        PlaybackShapeCase{"OffsetPastTheEndIsSilent", 9, 3, std::vector<float>(12, 0.0f), false,
                          5}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(SoundMixerGain, ChannelAndGlobalVolumeMultiply) {
    auto mixer = std::make_shared<SoundMixer>();
    auto voice = std::make_shared<SoundVoice>(rampSound({1.0f, 0.8f, 0.4f}), 0.0, 1, 0.5);
    mixer->start(voice);
    // Set after the voice has started, so it must reach voices already playing. The combined gain
    // is 0.5 * 0.5 = 0.25, which takes 0.8 to 0.2.
    mixer->setGlobalVolume(0.5);
    const std::vector<float> heard = mixLeft(*mixer, 3);
    EXPECT_FLOAT_EQ(heard[0], 0.25f);
    EXPECT_FLOAT_EQ(heard[1], 0.2f);
    EXPECT_FLOAT_EQ(heard[2], 0.1f);
}

TEST(SoundMixerGain, VoicesSumAndTheSumIsClipped) {
    auto mixer = std::make_shared<SoundMixer>();
    mixer->start(std::make_shared<SoundVoice>(rampSound({0.3f, 0.7f}), 0.0, 1, 1.0));
    mixer->start(std::make_shared<SoundVoice>(rampSound({0.2f, 0.6f}), 0.0, 1, 1.0));
    const std::vector<float> heard = mixLeft(*mixer, 2);
    EXPECT_FLOAT_EQ(heard[0], 0.5f);
    // 0.7 + 0.6 is 1.3, held to 1.0. The mirror check in mixLeft covers the lower bound too, where
    // -1.3 must become -1.0.
    EXPECT_FLOAT_EQ(heard[1], 1.0f);
}

TEST(SoundChannelTest, StopSilencesAndFreezesThePosition) {
    auto mixer = std::make_shared<SoundMixer>();
    // With 999 loops the voice cannot run out during the test, so the silence after stop() comes
    // from the stop alone.
    auto voice = std::make_shared<SoundVoice>(rampSound({0.1f, 0.2f, 0.3f, 0.4f}), 0.0, 999, 1.0);
    mixer->start(voice);
    SoundChannel channel("music", mixer, voice);
    mixLeft(*mixer, 2);
    channel.stop();
    EXPECT_EQ(mixLeft(*mixer, 4), std::vector<float>(4, 0.0f));
    EXPECT_FALSE(channel.isPlaying());
    // Two frames were mixed before the stop and four after it; the later ones must not move the
    // position.
    EXPECT_DOUBLE_EQ(channel.positionMs(), framesToMs(2));
}

TEST(SoundChannelTest, VolumeTweensChangeWhatIsHeardAndStayInRange) {
    auto mixer = std::make_shared<SoundMixer>();
    auto voice = std::make_shared<SoundVoice>(rampSound({0.8f, 0.8f, 0.8f}), 0.0, 1, 1.0);
    mixer->start(voice);
    SoundChannel channel("hit", mixer, voice);
    // Driven through the interface that tweens use, while the results are read from the channel
    // and the mix.
    Tweenable& target = channel;

    target.tweenSet(TweenProperty::Volume, 0.25);
    double value = -1.0;
    ASSERT_TRUE(target.tweenGet(TweenProperty::Volume, value));
    EXPECT_DOUBLE_EQ(value, 0.25);
    // 0.8 * 0.25 = 0.2. This takes one of the three frames, and the mix at volume zero below takes
    // the second, so that silence is not the sound's end.
    EXPECT_FLOAT_EQ(mixLeft(*mixer, 1)[0], 0.2f);

    // Eased tweens overshoot; the mix must not.
    target.tweenSet(TweenProperty::Volume, 1.2);
    EXPECT_DOUBLE_EQ(channel.volume(), 1.0);
    target.tweenSet(TweenProperty::Volume, -0.1);
    EXPECT_DOUBLE_EQ(channel.volume(), 0.0);
    EXPECT_FLOAT_EQ(mixLeft(*mixer, 1)[0], 0.0f);

    // A channel has no alpha, and says so by returning false rather than by giving a made-up
    // value.
    EXPECT_FALSE(target.tweenGet(TweenProperty::Alpha, value));
}

// --- SoundSystem --------------------------------------------------------------------------

class SoundSystemTest : public SoundFiles {
protected:
    void SetUp() override {
        // The base version is hidden by this override, so it has to be called by hand to set the
        // audio driver.
        SoundFiles::SetUp();
        ASSERT_TRUE(system_.library().load(
            "beep", write("beep.wav", constantWav(44100, 2, 100, 8000, 8000))))
            << system_.library().lastError();
    }

    // Declared before system_ so that it is initialised first. The system's callback reads it
    // through `this` at each call, so a test moves time by assigning to it.
    double nowMs_ = 0.0;
    SoundSystem system_{{.headless = true, .nowMs = [this] { return nowMs_; }}};
};

TEST_F(SoundSystemTest, UnknownSoundGivesNullAndIsNotRecorded) {
    EXPECT_EQ(system_.play("nope", 0.0, 1.0, 1), nullptr);
    EXPECT_TRUE(system_.takeRecordedPlaybacks().empty());
}

TEST_F(SoundSystemTest, RecordsEveryPlaybackOnceInOrder) {
    EXPECT_EQ(system_.output(), SoundOutput::Headless);
    system_.play("beep", 0.0, 1.0, 0);
    system_.play("beep", 25.0, 0.4, 999);
    // A record lists volume before start time, while play() takes start time before volume. The
    // loop count is kept as passed, so 0 is not turned into 1.
    EXPECT_EQ(system_.takeRecordedPlaybacks(),
              (std::vector<PlaybackRecord>{{"beep", 1.0, 0.0, 0}, {"beep", 0.4, 25.0, 999}}));
    EXPECT_TRUE(system_.takeRecordedPlaybacks().empty());
}

TEST_F(SoundSystemTest, KeepsOnlyTheMostRecentRecords) {
    const int extra = 10;
    for (int i = 0; i < static_cast<int>(SoundSystem::kMaxRecordedPlaybacks) + extra; ++i) {
        // The start offset doubles as a serial number. Ten more plays than the limit push out 0 to
        // 9, so the oldest record left starts at 10.
        system_.play("beep", static_cast<double>(i), 1.0, 1);
    }
    const auto records = system_.takeRecordedPlaybacks();
    ASSERT_EQ(records.size(), SoundSystem::kMaxRecordedPlaybacks);
    EXPECT_DOUBLE_EQ(records.front().startMs, extra);
}

struct ClockedEndCase {
    const char* label;
    double startMs;
    int loops;
    // Passes times what remains after the offset: three passes from 50 last 3 * (100 - 50) = 150
    // ms.
    double endMs;          // of the 100 ms sound, counted from play()
    double probeMs;        // some time before the end
    // For three passes from 50, 120 ms is two whole passes of 50 plus 20, which puts the sound at
    // 50 + 20 = 70.
    double probePosition;  // where the sound is at probeMs

    friend void PrintTo(const ClockedEndCase& testCase, std::ostream* os) { *os << testCase.label; }
};

class SoundSystemClockedEnd : public SoundSystemTest,
                              public ::testing::WithParamInterface<ClockedEndCase> {};

TEST_P(SoundSystemClockedEnd, EndsWhenTheGameClockPassesTheDuration) {
    const ClockedEndCase& timing = GetParam();
    nowMs_ = 5000.0;  // the clock need not start at zero
    auto channel = system_.play("beep", timing.startMs, 1.0, timing.loops);
    ASSERT_NE(channel, nullptr);
    nowMs_ += timing.probeMs;
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_NEAR(channel->positionMs(), timing.probePosition, 0.05);
    // Probed just before the end and then exactly on it, so the end itself counts as finished.
    // Nothing is mixed between the two; the channel works out its state from the clock when asked.
    nowMs_ = 5000.0 + timing.endMs - 0.1;
    EXPECT_TRUE(channel->isPlaying());
    nowMs_ = 5000.0 + timing.endMs;
    EXPECT_FALSE(channel->isPlaying());
    // A finished looping sound rests at its end and does not wrap back to the offset.
    EXPECT_NEAR(channel->positionMs(), 100.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Timings, SoundSystemClockedEnd,
                         ::testing::Values(ClockedEndCase{"Once", 0.0, 0, 100.0, 30.0, 30.0},
                                           ClockedEndCase{"FromOffset", 40.0, 1, 60.0, 30.0, 70.0},
                                           ClockedEndCase{"ThreePassesFromOffset", 50.0, 3, 150.0,
                                                          120.0, 70.0}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(SoundSystemTest, StoppedChannelEndsAtOnce) {
    auto channel = system_.play("beep", 0.0, 1.0, 999);
    nowMs_ = 20.0;
    channel->stop();
    // The clock moves on after the stop to show that the position stays at 20. The loop count
    // rules out a natural end by then.
    nowMs_ = 60.0;
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_NEAR(channel->positionMs(), 20.0, 0.05);
}

TEST_F(SoundSystemTest, GlobalVolumeIsTweenable) {
    const std::shared_ptr<Tweenable> target = system_.globalVolumeTarget();
    ASSERT_NE(target, nullptr);
    target->tweenSet(TweenProperty::Volume, 0.3);
    EXPECT_NEAR(system_.globalVolume(), 0.3, 1e-6);
    // Changing the volume on the system must show through the target obtained earlier, so the two
    // share one value instead of the target keeping its own copy.
    system_.setGlobalVolume(0.6);
    double value = 0.0;
    ASSERT_TRUE(target->tweenGet(TweenProperty::Volume, value));
    EXPECT_NEAR(value, 0.6, 1e-6);
    target->tweenSet(TweenProperty::Volume, 3.0);
    EXPECT_DOUBLE_EQ(system_.globalVolume(), 1.0);
    EXPECT_FALSE(target->tweenGet(TweenProperty::X, value));
}

// --- Real device (SDL's dummy driver) and the silent fallback -----------------------------

template <typename Condition>
bool waitFor(Condition condition) {
    // A steady clock keeps the limit right if the system time is changed. The condition is tested
    // before the deadline, so one that comes true during the last sleep still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(SoundFiles, DeviceCallbackPlaysSoundsToTheirEnd) {
    SoundSystem system;
    ASSERT_EQ(system.output(), SoundOutput::Device);
    ASSERT_TRUE(system.library().load("blip", write("blip.wav", constantWav(22050, 1, 50, 500, 0))))
        << system.library().lastError();
    auto once = system.play("blip", 0.0, 1.0, 1);
    // 999 passes of about 50 ms take some 50 s, far beyond the 5 s wait, so this one must still be
    // playing when the other has ended.
    auto looping = system.play("blip", 0.0, 1.0, 999);
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(waitFor([&] { return !once->isPlaying(); }));
    EXPECT_NEAR(once->positionMs(), 50.0, 1.0);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_EQ(system.takeRecordedPlaybacks().size(), 2u);
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor clears it before `lines` goes away.
class CapturedLog {
public:
    CapturedLog() {
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~CapturedLog() { setLogSink({}); }
    std::vector<std::string> lines;
};

TEST_F(SoundFiles, WithoutADeviceRunsSilentSaysSoOnceAndFollowsTheClock) {
    // Must come before the system is built, since the output is chosen then. It overrides the
    // driver that SetUp chose.
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    // Declared before the system, so it is destroyed after it and also catches whatever the system
    // logs while closing.
    CapturedLog log;
    double nowMs = 0.0;
    SoundSystem system({.nowMs = [&nowMs] { return nowMs; }});
    // The environment belongs to the whole process, so the usable driver is put back at once,
    // before an assertion can end the test early.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(system.output(), SoundOutput::Silent);
    ASSERT_TRUE(system.library().load("blip", write("blip.wav", constantWav(44100, 2, 50, 1, 1))));
    auto first = system.play("blip", 0.0, 1.0, 1);
    // A second playback gives the notice a chance to appear again; the line count below shows that
    // it does not.
    system.play("blip", 0.0, 1.0, 1);
    nowMs = 49.0;
    EXPECT_TRUE(first->isPlaying());
    nowMs = 50.0;
    EXPECT_FALSE(first->isPlaying());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("silent"), std::string::npos) << log.lines[0];
    EXPECT_EQ(system.takeRecordedPlaybacks().size(), 2u);
}

}  // namespace
}  // namespace platform
