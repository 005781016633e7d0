/*
 * Tests ZPTreasureGiftManager in two halves: when the next gift is due, and what the shuffle shows
 * and grants. The timing tests need just a store and a manual clock; they compare the seconds left
 * with the enciphered time in the store. The shuffle tests run on the real stage with the gift
 * popup open, move the clock by hand and recognise the end of a shuffle by the line the manager
 * logs. Random draws are made repeatable by reseeding before a run. The installation id matters to
 * both halves, as gift time and item counts are not stored without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/ZPGameUI.h"
#include "game/ZPSettings.h"
#include "game/ZPTreasureGiftManager.h"
#include "platform/display/TextField.h"
#include "support/GlobalTestRuntime.h"
#include "support/RunStage.h"
#include "widgets/ZPBmpFontTextField.h"

namespace {

using nlohmann::json;
using Gift = ZPTreasureGiftManager;
using Items = ZPConsumableItemsManager;

// 24 December 2026, 10:00:00.5 UTC.
constexpr double kTenOClock = 1798106400.5;
// Times here are Unix times in seconds. An hour is also the wait between two gifts.
constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr const char* kOtherInstallationId = "0f0e0d0c-0b0a-4908-8706-050403020100";

// Built like the key of the item counts but with an affix of its own, so neither kind of entry
// opens under the key of the other.
std::string giftKeyFor(const std::string& installationId) {
    const std::string& affix = ZPSettings::current().treasureGiftKeyAffix;
    return affix + installationId + affix;
}

// Compares whole lines, whereas countLines() below is content with a matching beginning.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Counts from the given index onwards, so a test can note the size of the log first and then look
// only at what a later step wrote. The index must not exceed the number of lines.
int countLines(const std::vector<std::string>& lines, const std::string& prefix,
               std::size_t from = 0) {
    return static_cast<int>(std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                          lines.end(),
                                          [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
}

// --- The time of the last gift, on a store of its own ---

class GiftTime : public testing::Test {
protected:
    // These tests use no stage, so a store-only global object is enough.
    GiftTime() { start(); }

    // On a fresh game session.
    void start() {
        ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
        installationId = global.getLocalParseInstallationId(true, true).value_or("");
        // Each start sets the clock to ten, which is why restart() has to put its own time back
        // afterwards.
        setClock(kTenOClock);
    }
    // A restart of the program on the same data folder, at the same wall-clock time.
    void restart() {
        // Read before the runtime restarts and set again after start(). Otherwise a test that
        // restarts at 10:30 would carry on at 10:00.
        const double clock = t.runtime().clock().unixTime();
        t.restart();
        start();
        setClock(clock);
    }
    // Jumps the wall clock to a time, backwards as well, while advanceSeconds() lets the time in
    // between pass.
    void setClock(double unixSeconds) { t.runtime().manualClock()->setUnixTime(unixSeconds); }
    void advanceSeconds(double s) { t.runtime().advanceManual(s * 1000); }

    json& data() { return ZPGlobal::getInstance().sharedGameObj->data(); }
    // The stored time read back under this installation's gift key.
    std::optional<std::string> storedPlainTime() {
        const json& entry = data()["zp_lst_tcgi"]["lst_tm"];
        // An entry that is null or of another type gives no value, and so does one that this
        // installation's key cannot open.
        if (!entry.is_string()) return std::nullopt;
        return ZPGlobal::decryptString(entry.get<std::string>(), giftKeyFor(installationId), true);
    }
    std::string protect(const std::string& plain) {
        return ZPGlobal::encryptString(plain, giftKeyFor(installationId), true).value_or("");
    }

    GlobalTestRuntime t;
    std::string installationId;
};

// A store in which no gift time has ever been written, in the forms this can take.
struct NewEntryCase {
    const char* name;
    std::optional<json> stored;  // none: no gift object at all
};

// Lets GoogleTest print the case by its name instead of its raw bytes. It is found through the
// namespace of the type, so it has to stay beside it.
void PrintTo(const NewEntryCase& c, std::ostream* os) {
    *os << c.name;
}

class NewGiftEntry : public GiftTime, public testing::WithParamInterface<NewEntryCase> {};

// The time left is last gift + 3600 - now. Back-dated by 7200 seconds, that is -7200 + 3600 =
// -3600, and a negative time means the gift is due.
TEST_P(NewGiftEntry, IsBackDatedTwoHoursSoTheFirstGiftIsDue) {
    const NewEntryCase& c = GetParam();
    if (c.stored) data()["zp_lst_tcgi"] = *c.stored;
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), -kHour);
    EXPECT_TRUE(Gift::isTreasureGiftAvailable());
    ASSERT_TRUE(data()["zp_lst_tcgi"]["lst_tm"].is_string());
    EXPECT_EQ(data()["zp_lst_tcgi"]["lst_tm"].get<std::string>().size(), 44u);
    EXPECT_EQ(storedPlainTime(), "1798099200.5");

    // It was flushed: a later start reads the same time and back-dates nothing again.
    restart();
    // Ten seconds later the result must be -3610. Had the new session back-dated the entry again,
    // it would be -3600 once more.
    setClock(kTenOClock + 10);
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), -kHour - 10);
    EXPECT_EQ(storedPlainTime(), "1798099200.5");
}

INSTANTIATE_TEST_SUITE_P(GiftTime, NewGiftEntry,
                         testing::Values(NewEntryCase{"NoObject", std::nullopt},
                                         NewEntryCase{"ObjectWithoutTime", json::object()},
                                         NewEntryCase{"ObjectWithOtherEntries", json{{"other", 1}}},
                                         NewEntryCase{"NotAnObject", json("lst_tm")}),
                         [](const testing::TestParamInfo<NewEntryCase>& p) {
                             return p.param.name;
                         });

TEST_F(GiftTime, AGiftOpenedAtTenIsNextDueStrictlyAfterEleven) {
    // Asking first creates the back-dated entry, so the update below replaces an existing time, as
    // it does when a player opens the first gift.
    ASSERT_TRUE(Gift::isTreasureGiftAvailable());
    Gift::updateLastReceivedTreasureGiftTime();
    EXPECT_EQ(storedPlainTime(), "1798106400.5");
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), kHour);
    EXPECT_FALSE(Gift::isTreasureGiftAvailable());

    setClock(kTenOClock + kHour - 1);  // 10:59:59.5
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), 1);
    setClock(kTenOClock + kHour);  // 11:00:00.5
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), 0);
    // At exactly 0 seconds the gift is not yet available; it takes a time below zero, here one
    // millisecond later.
    EXPECT_FALSE(Gift::isTreasureGiftAvailable());
    setClock(kTenOClock + kHour + 0.001);
    EXPECT_TRUE(Gift::isTreasureGiftAvailable());
}

TEST_F(GiftTime, ARestartKeepsTheLastGiftTime) {
    Gift::updateLastReceivedTreasureGiftTime();
    setClock(kTenOClock + 1800);
    restart();
    // Half of the hour had passed before the restart, and 3600 - 1800 seconds are left after it.
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), 1800);
    EXPECT_FALSE(Gift::isTreasureGiftAvailable());
}

TEST_F(GiftTime, TheTimeIsReadOnceUnlessAskedToReadTheStoreAgain) {
    Gift::updateLastReceivedTreasureGiftTime();
    // Changes the store without the manager's knowledge: memory says ten o'clock, the store says
    // eight.
    data()["zp_lst_tcgi"]["lst_tm"] = protect("1798099200.5");
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), kHour);
    // The forced read returns the stored time and also keeps it, so the plain call after it gives
    // -3600 as well.
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(true), -kHour);
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), -kHour);
}

// A stored value that is present but yields no time.
struct UnreadableCase {
    const char* name;
    // The stored entry, given this installation's id.
    std::function<json(const std::string& installationId)> stored;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the complete key, so a case can encipher a sound time under a key that is not the gift's.
// The result is a JSON string, ready to be stored.
json protectedUnder(const std::string& plain, const std::string& keyText) {
    return ZPGlobal::encryptString(plain, keyText, true).value_or("");
}

class UnreadableGiftTime : public GiftTime, public testing::WithParamInterface<UnreadableCase> {};

// The time reads as now in whole seconds, so the gift is due an hour after this first read.
TEST_P(UnreadableGiftTime, ReadsAsNowInWholeSeconds) {
    data()["zp_lst_tcgi"] = {{"lst_tm", GetParam().stored(installationId)}};
    // Now is 1798106400.5 and reads as 1798106400, so 3600 - 0.5 = 3599.5 seconds are left. The
    // half second in the clock is what makes the dropped fraction visible.
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), kHour - 0.5);
    EXPECT_FALSE(Gift::isTreasureGiftAvailable());
    // An hour on, the time left is -0.5. This works because the first read is remembered; if each
    // read took a new now, the gift would never come due.
    advanceSeconds(kHour);
    EXPECT_TRUE(Gift::isTreasureGiftAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    GiftTime, UnreadableGiftTime,
    testing::Values(
        UnreadableCase{"AnotherInstallationsKey",
                       [](const std::string&) {
                           // Now and then a wrong key still passes the padding check, but the
                           // arbitrary text it gives is no number and ends the same way, so the
                           // cipher text need not be drawn again.
                           return protectedUnder("1798099200.5", giftKeyFor(kOtherInstallationId));
                       }},
        UnreadableCase{"TheItemCountsKey",
                       [](const std::string& id) {
                           const std::string& affix = ZPSettings::current().consumableItemsKeyAffix;
                           return protectedUnder("1798099200.5", affix + id + affix);
                       }},
        UnreadableCase{
            "NotANumber",
            [](const std::string& id) { return protectedUnder("soon", giftKeyFor(id)); }},
        UnreadableCase{
            "ANumberWithTrailingText",
            [](const std::string& id) { return protectedUnder("1798099200.5 s", giftKeyFor(id)); }},
        UnreadableCase{"NotBase64", [](const std::string&) { return json("not a cipher text"); }},
        UnreadableCase{"APlainNumber", [](const std::string&) { return json(1798099200.5); }},
        UnreadableCase{"Null", [](const std::string&) { return json(nullptr); }}),
    [](const testing::TestParamInfo<UnreadableCase>& p) { return p.param.name; });

// The update has no key to encipher with, so it stores null, yet the exact time stays in memory.
// The plain call therefore gives 3600, and the forced read finds the null and gives 3599.5.
TEST_F(GiftTime, WithoutAnInstallationIdTheGiftTimeIsStoredAsNullAndReadsAsNow) {
    data().erase("inst_id");
    Gift::updateLastReceivedTreasureGiftTime();
    EXPECT_TRUE(data()["zp_lst_tcgi"]["lst_tm"].is_null());
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), kHour);
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(true), kHour - 0.5);
}

TEST_F(GiftTime, AClockSetBackADayWaitsOneIntervalFromNowNotADayMore) {
    Gift::updateLastReceivedTreasureGiftTime();
    t.clearLines();
    setClock(kTenOClock - kDay);
    // Without a correction the wait would be 86400 + 3600 = 90000 seconds. The future time is
    // replaced by the present one, which leaves 3600.
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), kHour);
    // The second call finds a time that is no longer in the future, so the line is logged once and
    // not at each call.
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), kHour);
    EXPECT_EQ(countLines(t.lines(), "Treasure gift: the last gift time lies in the future"), 1);
    // Stored as now, so a restart does not push the gift back again.
    EXPECT_EQ(storedPlainTime(), "1798020000.5");
    setClock(kTenOClock - kDay + kHour - 1);
    restart();
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), 1);
    // One second is left, and a little more than that has to pass because a gift is not due at
    // exactly 0.
    advanceSeconds(1.01);
    EXPECT_TRUE(Gift::isTreasureGiftAvailable());
}

TEST_F(GiftTime, AStoredTimeInTheFutureIsTakenAsNowOnItsFirstRead) {
    data()["zp_lst_tcgi"] = {{"lst_tm", protect("1798192800.5")}};  // + a day
    EXPECT_DOUBLE_EQ(Gift::getTimeToNextTreasureGift(), kHour);
    EXPECT_EQ(countLines(t.lines(), "Treasure gift: the last gift time lies in the future"), 1);
    // The corrected time is written back during the read and keeps its half second, unlike an
    // unreadable entry, which counts as now in whole seconds.
    EXPECT_EQ(storedPlainTime(), "1798106400.5");
}

// --- The shuffle and the grant, on the real stage ---

// What one shuffle showed and gave.
struct ShuffleResult {
    double endedAfterMs = -1;  // -1: it did not end
    // The page and the number standing when the shuffle has granted, after any change made at its
    // end.
    int page = 0;
    int amount = 0;
    // Each change of the strip's page and of the count label while it ran.
    std::vector<std::pair<int, int>> shown;
};

class GiftShuffle : public testing::Test {
protected:
    // ASSERT cannot be used in a constructor, so a failed load is only recorded here and each test
    // asserts ready() again before it touches the stage.
    GiftShuffle() {
        EXPECT_TRUE(s.ready());
        s.loadSounds();
        s.initGame();
        ZPGameUI::showTreasureChestGiftPopup(true, false);
        // Throws away what opening the popup may have played, so that later checks see the sounds
        // of the shuffle alone.
        s.runtime().sound().takeRecordedPlaybacks();
    }

    std::shared_ptr<platform::Clip> popup() {
        return s.child<platform::Clip>("treasureChestGiftPopup");
    }
    // Looked up through the popup at each call. The page of this clip is the item shown, and the
    // label beside it carries the amount.
    platform::Clip* strip() { return popup()->child<platform::Clip>("itemsSet"); }
    platform::TextField* label() { return popup()->child<platform::TextField>("lblCntItems"); }
    int labelNumber() { return std::stoi(label()->text()); }
    void reseed(std::uint64_t seed) { s.runtime().random().reseed(seed); }

    // The stored count of the kind on a page of the strip.
    int storedCount(int page) {
        Items& items = Items::getInstance();
        switch (page) {
            case Gift::IX_ITEM_MAGNETS:
                return items.getCountItemsMagnet(true);
            case Gift::IX_ITEM_CHARGES:
                return items.getCountItemsCharge(true);
            case Gift::IX_ITEM_GODMODES:
                return items.getCountItemsGodMode(true);
            case Gift::IX_ITEM_COINS_GENERATORS:
                return items.getCountItemsCoinGenerator(true);
            case Gift::IX_ITEM_BULLETS:
                return items.getCountItemsBullets(true);
            case Gift::IX_ITEM_LIVES:
                return items.getCountItemsLives(true);
            default:
                return -1;
        }
    }

    // Starts a shuffle and follows it one millisecond at a time until it has granted.
    ShuffleResult runToTheEnd() {
        ShuffleResult result;
        // Remembers where the log stands, so that the closing line of an earlier shuffle in the
        // same test is not taken for this one's.
        const std::size_t from = s.lines().size();
        Gift::runGiftSelection();
        result.shown.push_back({strip()->currentPage(), labelNumber()});
        // 4000 ms is well past the longest shuffle. If the closing line has not come by then,
        // endedAfterMs stays -1.
        for (int ms = 1; ms <= 4000; ++ms) {
            s.ms(1);
            // The end is looked for before the page and number are recorded. The values set by the
            // grant, such as the drawn amount, thus stay out of the list of ticks, whose steps
            // follow a strict cycle.
            if (countLines(s.lines(), "Current won item index: ", from) > 0) {
                result.endedAfterMs = ms;
                break;
            }
            const std::pair<int, int> now{strip()->currentPage(), labelNumber()};
            if (now != result.shown.back()) result.shown.push_back(now);
        }
        result.page = strip()->currentPage();
        result.amount = labelNumber();
        return result;
    }

    RunStage s;
};

TEST_F(GiftShuffle, CyclesTheStripAndTheCountThenEndsInTimeAndGrantsWhatItShows) {
    ASSERT_TRUE(s.ready());
    // The twelve shuffles run one after another on the same stage, so counts are read before each
    // one and the rise is measured from there.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        reseed(seed);
        std::map<int, int> before;
        for (int page = 1; page <= 6; ++page) before[page] = storedCount(page);
        s.runtime().sound().takeRecordedPlaybacks();

        const ShuffleResult r = runToTheEnd();
        // 2.24 s to 3.09 s, plus at most one tick of up to 90 ms.
        EXPECT_GT(r.endedAfterMs, 2240);
        EXPECT_LE(r.endedAfterMs, 3090 + 90);
        ASSERT_GE(r.shown.size(), 2u);
        EXPECT_EQ(r.shown[0].second, 1);
        // Pages cycle 1 to 6 and numbers 1 to 9, both moving by one at each tick: page 6 is
        // followed by 6 % 6 + 1 = 1 and number 9 by 9 % 9 + 1 = 1.
        for (std::size_t i = 1; i < r.shown.size(); ++i) {
            EXPECT_EQ(r.shown[i].first, r.shown[i - 1].first % 6 + 1) << "tick " << i;
            EXPECT_EQ(r.shown[i].second, r.shown[i - 1].second % 9 + 1) << "tick " << i;
        }

        for (int page = 1; page <= 6; ++page) {
            // The kind on the page shown must have risen by the amount shown, and the other five
            // must not have changed.
            EXPECT_EQ(storedCount(page), before[page] + (page == r.page ? r.amount : 0))
                << "page " << page;
        }
        EXPECT_TRUE(hasLine(s.lines(), "Current won item index: " + std::to_string(r.page)));
        // The text is compared whole, so its wording and spelling here have to stay the same as in
        // the line the game logs.
        EXPECT_TRUE(hasLine(s.lines(), "Treausre chest gift raise +" + std::to_string(r.amount) +
                                           " items with SUCCESS. New amount is " +
                                           std::to_string(before[r.page] + r.amount) +
                                           " items for this gift"));
        // Just two sounds over the whole run, the opening one first; the ticks of the strip play
        // nothing.
        const auto played = s.runtime().sound().takeRecordedPlaybacks();
        ASSERT_EQ(played.size(), 2u);
        EXPECT_EQ(played[0], (platform::PlaybackRecord{"chest_opening", 0.15, 120, 0}));
        EXPECT_EQ(played[1], (platform::PlaybackRecord{"got_treasure", 0.4, 120, 0}));
        // Lets the growing and shrinking of item and number finish, so that the next shuffle does
        // not start in the middle of it.
        s.ms(1000);  // the celebration
    }
}

TEST_F(GiftShuffle, TheTopBarShowsTheGrantedCount) {
    ASSERT_TRUE(s.ready());
    reseed(3);
    const ShuffleResult r = runToTheEnd();
    // The text field in the top bar that belongs to each page of the strip.
    static const std::map<int, const char*> kCounters{
        {1, "txt_magnets"},         {2, "txt_charges"}, {3, "txt_godmodes"},
        {4, "txt_coin_generators"}, {5, "txt_bullets"}, {6, "txt_lives"}};
    const auto counter = s.child<ZPBmpFontTextField>(kCounters.at(r.page));
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->text(), std::to_string(storedCount(r.page)));
}

// Thousands of shuffles without frames: the strip's landings, the lives rule and the amounts.
TEST_F(GiftShuffle, LivesStayWonAboutOnceInAHundredLandingsAndAmountsFollowTheDraws) {
    ASSERT_TRUE(s.ready());
    // No frames are run, which leaves the timers to carry the shuffle and keeps thousands of them
    // quick.
    s.runtime().stage().setFrameRate(0);
    constexpr int kShuffles = 3000;
    std::map<int, std::map<int, int>> amountsByPage;
    for (std::uint64_t seed = 1; seed <= kShuffles; ++seed) {
        reseed(seed);
        Gift::runGiftSelection();
        // Longer than the latest possible end at 3180 ms. A shuffle still running would make the
        // next draw be refused and upset the totals.
        s.ms(3200);
        // Counts how often each amount came up on each page. The seeds are fixed, so the shares
        // below do not vary from one run to the next.
        amountsByPage[strip()->currentPage()][labelNumber()] += 1;
    }
    auto landings = [&](int page) {
        int n = 0;
        for (const auto& [amount, count] : amountsByPage[page]) n += count;
        return n;
    };
    auto share = [&](int page) { return double(landings(page)) / kShuffles; };
    EXPECT_EQ(countLines(s.lines(), "Current won item index: "), kShuffles);

    // Each page comes about once in six, lives turning into magnets 99 times in 100.
    for (int page = 2; page <= 5; ++page) EXPECT_NEAR(share(page), 1.0 / 6, 0.03) << page;
    // Magnets keep their own sixth and take 99 in 100 of the sixth that lands on lives, together
    // about 0.332.
    EXPECT_NEAR(share(1), 2.0 / 6, 0.04);
    // Lives remain in about 1 of 600 shuffles, or 5 of these 3000. The bound of 0.01 allows fewer
    // than 30, far below the 500 there would be without the rule.
    EXPECT_GT(landings(6), 0);
    EXPECT_LT(share(6), 0.01);

    // Two or four of each power, 2, 4 or 6 bullets (one quarter, a half, a quarter), 2 lives.
    for (int page = 1; page <= 4; ++page) {
        ASSERT_EQ(amountsByPage[page].size(), 2u) << page;
        // A page comes up about 500 times, so a share of one half strays by roughly 0.022; the
        // margin is about three times that.
        EXPECT_NEAR(double(amountsByPage[page][2]) / landings(page), 0.5, 0.07) << page;
    }
    const auto& bullets = amountsByPage[5];
    ASSERT_EQ(bullets.size(), 3u);
    EXPECT_NEAR(double(bullets.at(2)) / landings(5), 0.25, 0.06);
    EXPECT_NEAR(double(bullets.at(4)) / landings(5), 0.5, 0.06);
    EXPECT_NEAR(double(bullets.at(6)) / landings(5), 0.25, 0.06);
    EXPECT_EQ(amountsByPage[6].size(), 1u);
    EXPECT_EQ(amountsByPage[6].begin()->first, 2);
}

TEST_F(GiftShuffle, ASecondDrawDuringTheShuffleIsRefusedOnceAndOneGiftIsGranted) {
    ASSERT_TRUE(s.ready());
    Gift::runGiftSelection();
    // The shortest shuffle lasts over 2240 ms, so the second call surely falls within the first.
    s.ms(500);
    Gift::runGiftSelection();
    s.ms(3000);
    EXPECT_EQ(countLines(s.lines(), "Treasure gift shuffling is busy..."), 1);
    EXPECT_EQ(countLines(s.lines(), "Current won item index: "), 1);
    EXPECT_EQ(countLines(s.lines(), "Treausre chest gift raise +"), 1);
    // Once it has ended, a new draw runs.
    Gift::runGiftSelection();
    s.ms(3200);
    // The log is not cleared in between, so this is the total of both draws, while the busy line
    // must still have been written once.
    EXPECT_EQ(countLines(s.lines(), "Current won item index: "), 2);
    EXPECT_EQ(countLines(s.lines(), "Treasure gift shuffling is busy..."), 1);
}

TEST_F(GiftShuffle, ARefusedGrantLogsAnErrorLeavesTheCountersAndStillShowsTheAmount) {
    ASSERT_TRUE(s.ready());
    std::map<std::string, std::string> shown;
    for (const char* name : {"txt_lives", "txt_magnets", "txt_bullets", "txt_charges",
                             "txt_godmodes", "txt_coin_generators"}) {
        auto field = s.child<ZPBmpFontTextField>(name);
        // A number put in by hand. Had the refused grant refreshed a counter from the store, the
        // 77 would be gone.
        field->setText("77");
        // Reads the text back from the field and compares with that later, instead of relying on
        // how the field keeps it.
        shown[name] = field->text();
    }
    // Without the id the new count cannot be stored, which makes the grant fail while the shuffle
    // itself runs as usual.
    s.global().sharedGameObj->data().erase("inst_id");
    const ShuffleResult r = runToTheEnd();
    ASSERT_GT(r.endedAfterMs, 0);
    EXPECT_GE(r.amount, 2);
    EXPECT_TRUE(hasLine(
        s.lines(), "Treausre chest gift raise +" + std::to_string(r.amount) + " items with ERROR"));
    for (const auto& [name, text] : shown) {
        EXPECT_EQ(s.child<ZPBmpFontTextField>(name)->text(), text) << name;
    }
}

TEST_F(GiftShuffle, TheWonItemPopsAboutItsOriginThenTheCountAboutItsCentre) {
    ASSERT_TRUE(s.ready());
    const double x = strip()->x();
    const double y = strip()->y();
    runToTheEnd();
    // Measured in the parent's coordinates before the number grows, as the reference for its
    // centre and its left edge.
    const platform::Rect labelBox = label()->getBounds(label()->parent());
    const double labelCentreX = labelBox.x + labelBox.width / 2;

    // 150 ms after the grant the item is at its largest. Its position is unchanged because it
    // scales about its own origin, and the number has not started yet.
    s.ms(150);
    EXPECT_NEAR(strip()->scaleX(), 1.4, 0.02);
    EXPECT_DOUBLE_EQ(strip()->x(), x);
    EXPECT_DOUBLE_EQ(strip()->y(), y);
    EXPECT_DOUBLE_EQ(label()->scaleX(), 1);
    s.ms(200);
    EXPECT_NEAR(strip()->scaleX(), 1, 0.02);
    // 450 ms after the grant: the item is back to its size and the number has reached double.
    s.ms(100);
    EXPECT_NEAR(label()->scaleX(), 2, 0.05);
    const platform::Rect grown = label()->getBounds(label()->parent());
    // The centre has to stay put although the box has doubled. Scaled about its left edge instead,
    // the centre would move right by half the old width.
    EXPECT_NEAR(grown.x + grown.width / 2, labelCentreX, 1);
    // At 700 ms both are over. The scales must be exactly 1, since a small remainder would add up
    // over repeated gifts.
    s.ms(250);
    EXPECT_DOUBLE_EQ(strip()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(label()->scaleX(), 1);
    EXPECT_NEAR(label()->getBounds(label()->parent()).x, labelBox.x, 0.5);
}

TEST_F(GiftShuffle, ClosingThePopupDoesNotStopTheShuffle) {
    ASSERT_TRUE(s.ready());
    Gift::runGiftSelection();
    s.ms(300);
    // Closed well before the earliest end of the shuffle. The popup is hidden, but the timers go
    // on and the gift is granted once all the same.
    ZPGameUI::showTreasureChestGiftPopup(false, true);
    s.ms(3000);
    EXPECT_FALSE(popup()->visible());
    EXPECT_EQ(countLines(s.lines(), "Treausre chest gift raise +"), 1);
}

}  // namespace
