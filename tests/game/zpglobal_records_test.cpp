/*
 * Pins how ZPGlobal loads, repairs and saves the game's counters, records and switches, and how
 * its sound calls behave. Each test builds a GlobalTestRuntime first and creates ZPGlobal on top
 * of it, then checks the JSON of the "game" store, the number of refused flushes and the object's
 * own fields. Start-up cases fill the store between those two steps, because the stored values are
 * checked and defaulted while ZPGlobal is created. Tables of values drive the cases that share one
 * rule.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ZPGlobal.h"
#include "platform/sound/WavEncoding.h"
#include "support/GlobalTestRuntime.h"
#include "support/ScratchFolder.h"

namespace {

using nlohmann::json;

// The whole store as a first launch leaves it. Tests compare it as one object, so an extra or
// missing key fails just like a wrong value. Only volume starts at 1, which means sound is on
// until it is switched off.
const json kDefaults = {{"max_score", 0},    {"volume", 1},     {"finger_ctrl_position", 0},
                        {"p_times", 0},      {"max_meters", 0}, {"max_av_enemy1", 0},
                        {"max_av_enemy2", 0}};

// Gives the live data by reference, so a test can seed values before ZPGlobal exists and see later
// writes without a flush. The tests rely on open returning the same store for the same name.
json& storeOf(GlobalTestRuntime& t) {
    return t.runtime().stores().open("game")->data();
}

TEST(ZPGlobalRecords, FirstLaunchWritesTheSevenDefaultsWithOneFlush) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    EXPECT_EQ(global.sharedGameObj->data(), kDefaults);
    // Seven keys were filled in, yet the flush comes once for all of them and not once per key.
    EXPECT_EQ(t.refusedFlushes(), 1);
    EXPECT_EQ(global.playedTimes, 0);
}

TEST(ZPGlobalRecords, StartUpWithEveryRecordInPlaceWritesNothing) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    json stored = kDefaults;
    // Both values are valid but differ from their defaults, so an unwanted reset would show: 12
    // would drop to 0 and volume 0 would rise to 1.
    stored["p_times"] = 12;
    stored["volume"] = 0;
    storeOf(t) = stored;
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    EXPECT_EQ(global.sharedGameObj->data(), stored);
    EXPECT_EQ(t.refusedFlushes(), 0);
    EXPECT_EQ(global.playedTimes, 12);
    EXPECT_FALSE(global.isApplicationSoundEnabled());
}

// One start-up case: the value found under the key and the value that must be there after
// creation. Equal values mean that the stored one is accepted as it is.
struct StoredAtStartUp {
    const char* name;
    const char* key;
    json stored;
    json expected;
};

class ZPGlobalStartUpValue : public testing::TestWithParam<StoredAtStartUp> {};

TEST_P(ZPGlobalStartUpValue, IsKeptOrReplacedByItsDefault) {
    const StoredAtStartUp& c = GetParam();
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    json stored = kDefaults;
    stored[c.key] = c.stored;
    storeOf(t) = stored;
    ZPGlobal::createWithStoreOnlyForTests();
    EXPECT_EQ(storeOf(t)[c.key], c.expected);
    // A replaced value costs one flush and a kept one costs none: -5 turning into 0 expects 1,
    // while "abc" staying "abc" expects 0.
    EXPECT_EQ(t.refusedFlushes(), c.stored == c.expected ? 0 : 1);
}

// Negative numbers and null fall back to the key's own default, so volume -1 becomes 1 while
// max_score -5 becomes 0. Text and fractions stay untouched, so code that reads a record later
// must cope with values that are not whole numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, ZPGlobalStartUpValue,
    testing::Values(StoredAtStartUp{"NegativeScore", "max_score", -5, 0},
                    StoredAtStartUp{"NullMeters", "max_meters", nullptr, 0},
                    StoredAtStartUp{"NegativeVolume", "volume", -1, 1},
                    StoredAtStartUp{"SoundOff", "volume", 0, 0},
                    StoredAtStartUp{"MirroredController", "finger_ctrl_position", 1, 1},
                    StoredAtStartUp{"NegativeRuns", "p_times", -2, 0},
                    StoredAtStartUp{"TextRecord", "max_av_enemy1", "abc", "abc"},
                    StoredAtStartUp{"FractionRecord", "max_av_enemy2", 2.5, 2.5}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ZPGlobalRecords, NegativeScoreReadsBackAsZeroAfterARestart) {
    // This runtime saves to disk, unlike the others here, because the repaired value has to
    // survive a restart.
    GlobalTestRuntime t;
    std::filesystem::create_directories(t.dataDir());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the restart. It also lacks five of the seven keys, which must not disturb the stored play
    // count.
    std::ofstream(t.dataDir() / "game.json") << R"({"max_score": -5, "p_times": 3})";
    t.restart();
    ZPGlobal::createWithStoreOnlyForTests();
    // Drops what is held in memory, so the checks below see what the first start wrote to the
    // file.
    t.restart();
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    EXPECT_EQ(global.sharedGameObj->data()["max_score"], 0);
    EXPECT_EQ(global.playedTimes, 3);
    std::ifstream file(t.dataDir() / "game.json");
    EXPECT_EQ(json::parse(file)["max_score"], 0);
}

TEST(ZPGlobalRecords, SettersNeverStoreANegativeValue) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    // Sets the field directly to a non-zero value. Otherwise the 0 expected below could simply be
    // left over from start-up.
    global.playedTimes = 9;
    global.setPlayedTimes(-3);
    global.setMaxTraveledMeters(-1);
    global.setMaxScore(-7);
    global.setMaxAvoidedEnemy1(-1);
    global.setMaxAvoidedEnemy2(-1);
    EXPECT_EQ(global.playedTimes, 0);
    EXPECT_EQ(global.sharedGameObj->data(), kDefaults);
}

TEST(ZPGlobalRecords, IncreasingPlayedTimesStoresAndFlushesAtOnce) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    // Creation has already flushed the defaults once. Clearing the lines also resets the count of
    // refused flushes, so only later ones are counted.
    t.clearLines();
    // With false the new count is stored without a flush, so the one flush expected below belongs
    // to increasePlayedTimes.
    global.setPlayedTimes(4, false);
    global.increasePlayedTimes();
    EXPECT_EQ(global.playedTimes, 5);
    EXPECT_EQ(storeOf(t)["p_times"], 5);
    EXPECT_EQ(t.refusedFlushes(), 1);
}

TEST(ZPGlobalRecords, PlayedTimesStopsAtTheLargestCount) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    // One below the limit: the first increase reaches the largest int and the second must leave it
    // there. A plain increment at that point would be signed overflow, which is undefined in C++.
    global.setPlayedTimes(std::numeric_limits<int>::max() - 1, false);
    global.increasePlayedTimes();
    global.increasePlayedTimes();
    EXPECT_EQ(global.playedTimes, std::numeric_limits<int>::max());
    EXPECT_EQ(storeOf(t)["p_times"], std::numeric_limits<int>::max());
}

// A stored count beyond what a count can hold reads as the largest count, never as garbage.
TEST(ZPGlobalRecords, HugeStoredPlayedTimesReadsAsTheLargestCount) {
    // The first two are floating point values far outside int, whose direct conversion would be
    // undefined. The third is 2^32 as an integer, which would become 0 if it were cut down to 32
    // bits.
    for (const json& stored : {json(5e9), json(1e300), json(4294967296LL)}) {
        GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
        json values = kDefaults;
        values["p_times"] = stored;
        storeOf(t) = values;
        ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
        EXPECT_EQ(global.playedTimes, std::numeric_limits<int>::max()) << stored;
        // Counting one more run also replaces the oversized number in the store with the largest
        // int.
        global.increasePlayedTimes();
        EXPECT_EQ(storeOf(t)["p_times"], std::numeric_limits<int>::max()) << stored;
    }
}

// One record with the run field that feeds it and its update operation.
struct RecordKind {
    const char* key;
    // Pointers to members let one test body work on every record: global.*runField sets the run's
    // value and (global.*update)(flush) compares it with the stored one.
    int ZPGlobal::*runField;
    void (ZPGlobal::*update)(bool);
};

const RecordKind kRecords[] = {
    {"max_score", &ZPGlobal::playerScore, &ZPGlobal::updateMaxScoreIfNeeded},
    {"max_meters", &ZPGlobal::traveledMeters, &ZPGlobal::updateMaxTraveledMetersIfNeeded},
    {"max_av_enemy1", &ZPGlobal::avoidedEnemy1, &ZPGlobal::updateMaxAvoidedEnemy1_IfNeeded},
    {"max_av_enemy2", &ZPGlobal::avoidedEnemy2, &ZPGlobal::updateMaxAvoidedEnemy2_IfNeeded},
};

struct RecordUpdate {
    const char* name;
    json stored;
    int runValue;
    json expected;
};

class ZPGlobalRecordUpdate : public testing::TestWithParam<RecordUpdate> {};

TEST_P(ZPGlobalRecordUpdate, ChangesOnlyTheRecordItBeats) {
    const RecordUpdate& c = GetParam();
    for (const RecordKind& kind : kRecords) {
        SCOPED_TRACE(kind.key);
        GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
        ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
        // All records start from the same value, so an update that touched a neighbour would show.
        // With 10 stored and a run of 11, only the tested key may read 11.
        for (const RecordKind& other : kRecords) storeOf(t)[other.key] = c.stored;
        global.*kind.runField = c.runValue;
        t.clearLines();
        (global.*kind.update)(false);
        EXPECT_EQ(t.refusedFlushes(), 0);
        for (const RecordKind& other : kRecords) {
            // Comparing the key pointers is enough here, since both come from the same table and
            // are equal only for the same entry.
            EXPECT_EQ(storeOf(t)[other.key], other.key == kind.key ? c.expected : c.stored)
                << other.key;
        }
        // With a flush asked for, it comes only with a change.
        storeOf(t)[kind.key] = c.stored;
        (global.*kind.update)(true);
        // The stored value was put back before this second call, so a better run beats it again:
        // 11 over 10 flushes once, while 10, 3 or a text record flush nothing.
        EXPECT_EQ(t.refusedFlushes(), c.expected == c.stored ? 0 : 1);
    }
}

// A record has to be beaten strictly, as 10 against 10 changes nothing. A text record cannot be
// beaten by any number and is not overwritten.
INSTANTIATE_TEST_SUITE_P(Table, ZPGlobalRecordUpdate,
                         testing::Values(RecordUpdate{"EqualKeepsTheRecord", 10, 10, 10},
                                         RecordUpdate{"OneMoreBeatsIt", 10, 11, 11},
                                         RecordUpdate{"LowerKeepsIt", 10, 3, 10},
                                         RecordUpdate{"TextRecordNeverChanges", "abc", 99, "abc"}),
                         [](const auto& c) { return std::string(c.param.name); });

struct SoundState {
    const char* name;
    json stored;  // null: the key is absent
    bool enabled;
};

class ZPGlobalSoundState : public testing::TestWithParam<SoundState> {};

TEST_P(ZPGlobalSoundState, IsOnOnlyForAStoredOne) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    // Creation has filled in volume 1, so it is removed to make the absent case real. The change
    // comes after creation, so the answer must be read from the store at the time of asking.
    storeOf(t).erase("volume");
    if (!GetParam().stored.is_null()) storeOf(t)["volume"] = GetParam().stored;
    EXPECT_EQ(global.isApplicationSoundEnabled(), GetParam().enabled);
}

// JSON numbers compare by value, so 1.0 counts as 1. The text "1" and other numbers do not switch
// the sound on.
INSTANTIATE_TEST_SUITE_P(Table, ZPGlobalSoundState,
                         testing::Values(SoundState{"One", 1, true},
                                         SoundState{"OneAsReal", 1.0, true},
                                         SoundState{"Zero", 0, false}, SoundState{"Two", 2, false},
                                         SoundState{"OneAsText", "1", false},
                                         SoundState{"Absent", nullptr, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ZPGlobalRecords, ControllerSideIsStoredAndFlushedAtEachChange) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    t.clearLines();
    // Position 0 is the right side and 1 is the other. The argument false does not hold back the
    // flush here, unlike in setPlayedTimes, so both changes together give the two flushes counted
    // below.
    global.changeFingerprintGameControllerPositionState(false);
    EXPECT_EQ(storeOf(t)["finger_ctrl_position"], 1);
    EXPECT_FALSE(global.isFingerprintGameControllerOnRight());
    global.changeFingerprintGameControllerPositionState();
    EXPECT_EQ(storeOf(t)["finger_ctrl_position"], 0);
    EXPECT_TRUE(global.isFingerprintGameControllerOnRight());
    EXPECT_EQ(t.refusedFlushes(), 2);
}

TEST(ZPGlobalSound, SwitchingSoundFadesTheGlobalVolumeAndRemembersIt) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    platform::SoundSystem& sound = t.runtime().sound();
    t.clearLines();

    // The choice is stored and flushed at once, while the audible volume follows gradually.
    global.enableSound(false);
    EXPECT_EQ(storeOf(t)["volume"], 0);
    EXPECT_EQ(t.refusedFlushes(), 1);
    EXPECT_FALSE(global.isApplicationSoundEnabled());
    // Manual time drives the fade, so nothing really waits. At 100 ms the volume must be strictly
    // between 1 and 0, and at 220 ms in all it must be exactly 0.
    t.runtime().advanceManual(100);
    EXPECT_GT(sound.globalVolume(), 0.0);
    EXPECT_LT(sound.globalVolume(), 1.0);
    t.runtime().advanceManual(120);
    EXPECT_EQ(sound.globalVolume(), 0.0);

    global.enableSound(true);
    t.runtime().advanceManual(220);
    EXPECT_EQ(sound.globalVolume(), 1.0);
    EXPECT_EQ(storeOf(t)["volume"], 1);
    EXPECT_TRUE(global.isApplicationSoundEnabled());
}

// A short silent WAV, enough for the sound library to know the name.
void writeSilentWav(const std::filesystem::path& file) {
    // The 4410 zero samples at 44100 per second last 100 ms. Binary mode keeps bytes that look
    // like line ends from being translated on some platforms.
    std::ofstream(file, std::ios::binary)
        << platform::encodePcm16Wav(44100, 1, std::vector<std::int16_t>(4410, 0));
}

TEST(ZPGlobalSound, PlaySoundPlaysOnceFromItsOffsetAtItsVolume) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    const ScratchFolder scratch;
    const auto wav = scratch.path() / "shoot.wav";
    writeSilentWav(wav);
    ASSERT_TRUE(t.runtime().sound().library().load("snd_shoot", wav.string()));

    global.playSound("snd_shoot", 0.1, 10);
    global.playSound("snd_shoot");
    // A call without a name and one with an unloaded name must pass quietly and leave no playback,
    // so four calls give two entries.
    global.playSound(std::nullopt);
    global.playSound("snd_unknown");

    const auto played = t.runtime().sound().takeRecordedPlaybacks();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].startMs, 10);
    EXPECT_DOUBLE_EQ(played[0].volume, 0.1);
    EXPECT_LE(played[0].loops, 1);
    // Without further arguments the sound starts at 120 ms with volume 0.7. The start is recorded
    // as requested, even though the test sound lasts only 100 ms.
    EXPECT_EQ(played[1].startMs, 120);
    EXPECT_DOUBLE_EQ(played[1].volume, 0.7);
}

}  // namespace
