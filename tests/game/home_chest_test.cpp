/*
 * Plays the home page's treasure chest inside a fully started game whose clock the tests set by
 * hand. A tap on a due chest opens the popup, records the gift in the shared store and starts a
 * draw, after which a watch ticking once a second writes the remaining time on the chest and turns
 * it back when the hour is over. The tests follow this through the chest's page, its label, the
 * stored record, the log and the recorded sounds. Jumping the clock alone changes nothing on
 * screen; stage time must run afterwards so that the watch ticks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ZPGameEvents.h"
#include "game/ZPGameUI.h"
#include "game/ZPTreasureGiftManager.h"
#include "platform/display/TextField.h"
#include "platform/events/TouchEvent.h"
#include "support/RunStage.h"

namespace {

using nlohmann::json;
using platform::Clip;

// 24 December 2026, 10:00:00.5 UTC.
constexpr double kTenOClock = 1798106400.5;
// Pages of the chest clip: 1 offers the gift, 2 shows the countdown. A newly built chest stands on
// page 1, whatever the time.
constexpr int kReady = 1;
constexpr int kWaiting = 2;

// The game started on a first launch at ten o'clock: the home page with its chest.
class HomeChest : public testing::Test {
protected:
    HomeChest() {
        EXPECT_TRUE(s.ready());
        s.loadSounds();
        // The clock must be set before initGame(), so that what the first launch stores is
        // reckoned from ten o'clock.
        setClock(kTenOClock);
        s.initGame();
        // Throws away the sounds of start-up, so that played() counts only what the test itself
        // caused.
        s.runtime().sound().takeRecordedPlaybacks();
    }

    void setClock(double unixSeconds) { s.runtime().manualClock()->setUnixTime(unixSeconds); }
    std::shared_ptr<Clip> menu() { return ZPGameUtils::zpGameMenu(); }
    Clip* chest() { return menu()->child<Clip>("homePageTreasureChest"); }
    // A missing chest or label gives a text that no time can equal, so the comparison fails
    // readably instead of crashing on null.
    std::string timeLabel() {
        auto* label = chest() ? chest()->child<platform::TextField>("lblTime") : nullptr;
        return label ? label->text() : "(no label)";
    }
    std::shared_ptr<Clip> popup() { return s.child<Clip>("treasureChestGiftPopup"); }
    // Hands the tap straight to the chest, so no position or popup lying above it can stop it. The
    // chest must exist.
    void tapChest() {
        platform::TouchEvent tap(platform::TouchEvent::TOUCH_TAP, true, 0, true, {0, 0});
        chest()->dispatchEvent(tap);
    }
    int logged(const std::string& prefix) {
        return static_cast<int>(std::count_if(s.lines().begin(), s.lines().end(),
                                              [&](auto& l) { return l.rfind(prefix, 0) == 0; }));
    }
    // Taking the records empties them: a second call counts only the sounds played since the
    // first.
    int played(const std::string& name) {
        const auto records = s.runtime().sound().takeRecordedPlaybacks();
        return static_cast<int>(std::count_if(records.begin(), records.end(),
                                              [&](const auto& r) { return r.name == name; }));
    }
    // Returned by value, so a saved result keeps the old record for comparison after the game
    // writes a new one.
    json storedGift() { return s.global().sharedGameObj->data()["zp_lst_tcgi"]; }
    // Runs the stage and moves the manual clock along with it, so the waiting time shrinks by n as
    // well.
    void seconds(double n) { s.ms(n * 1000); }

    RunStage s;
};

TEST_F(HomeChest, AFirstLaunchShowsTheGiftAndATapOpensItDrawsAndWaitsAnHour) {
    ASSERT_TRUE(chest());
    EXPECT_EQ(chest()->currentPage(), kReady);
    const json backDated = storedGift();

    tapChest();
    EXPECT_TRUE(popup()->visible());
    EXPECT_EQ(chest()->currentPage(), kWaiting);
    EXPECT_NE(storedGift(), backDated);  // the gift is recorded as it opens
    EXPECT_DOUBLE_EQ(ZPTreasureGiftManager::getTimeToNextTreasureGift(), 3600);
    // No time has passed: a whole hour to wait.
    EXPECT_EQ(timeLabel(), "01:00:00");
    EXPECT_EQ(played("chest_opening"), 1);

    // From the first watch tick on, the label counts down with its fractions cut off.
    seconds(1);
    EXPECT_EQ(timeLabel(), "00:59:59");
    // Makes 4.5 s since the tap. The last tick was at 4 s, and 3600 - 4 = 3596 s reads 00:59:56.
    seconds(3.5);
    EXPECT_EQ(logged("Current won item index: "), 1);
    EXPECT_EQ(timeLabel(), "00:59:56");
    // The next tick comes 0.5 s later.
    setClock(kTenOClock + 3600 - 125.9 - 0.5);
    // The tick falls 125.9 s before the gift is due. Cut to 125 that is 2 min 5 s; rounding would
    // show 00:02:06.
    seconds(0.5);
    EXPECT_EQ(timeLabel(), "00:02:05");
    EXPECT_EQ(chest()->currentPage(), kWaiting);

    setClock(kTenOClock + 3600);
    seconds(1);
    EXPECT_EQ(chest()->currentPage(), kReady);
}

TEST_F(HomeChest, ATapBeforeTheGiftIsDueIsLoggedAndChangesNothing) {
    tapChest();
    ZPGameUI::showTreasureChestGiftPopup(false, false);
    seconds(5);
    const json recorded = storedGift();
    // Drops the sound of the first, accepted tap, so that the zero below speaks of the second tap
    // alone.
    s.runtime().sound().takeRecordedPlaybacks();

    tapChest();
    EXPECT_EQ(logged("Gift is not yet available."), 1);
    EXPECT_FALSE(popup()->visible());
    EXPECT_EQ(storedGift(), recorded);
    EXPECT_EQ(played("chest_opening"), 0);
}

TEST_F(HomeChest, ATapWhileThePopupShowsNeitherRecordsAGiftNorDraws) {
    // Opens the popup without a tap, so the gift is still due and only the open popup can hold the
    // tap back.
    ZPGameUI::showTreasureChestGiftPopup(true, false);
    const json backDated = storedGift();
    tapChest();
    EXPECT_EQ(storedGift(), backDated);
    EXPECT_EQ(chest()->currentPage(), kReady);
    EXPECT_EQ(played("chest_opening"), 0);
    seconds(4);
    EXPECT_EQ(logged("Current won item index: "), 0);
}

TEST_F(HomeChest, ClosingThePopupDuringTheDrawRecordsNothingMoreAndGrantsOnce) {
    tapChest();
    seconds(0.6);
    const json recorded = storedGift();
    auto* close = popup()->getChildByName("btnClosePopup");
    platform::TouchEvent click(platform::TouchEvent::CLICK, true, 0, true, {0, 0});
    close->dispatchEvent(click);
    seconds(4);
    EXPECT_FALSE(popup()->visible());
    EXPECT_EQ(storedGift(), recorded);
    // None would mean that closing lost the gift, two that both the close and the end of the draw
    // granted it.
    EXPECT_EQ(logged("Treausre chest gift raise +"), 1);
}

TEST_F(HomeChest, AwayFromTheHomePageTheWatchChangesNothingAndComingBackRebuildsTheChest) {
    tapChest();
    ZPGameUI::showTreasureChestGiftPopup(false, false);
    seconds(4);
    s.global().gotoPage(ZPGlobal::ZP_FRAME_SETTINGS_PAGE);
    ASSERT_FALSE(chest());
    // The gift falls due while no chest exists, so the ticks that follow must cope with its
    // absence.
    setClock(kTenOClock + 3601);
    seconds(2);  // the watch ticks on another page

    // A hidden menu on the home page is left alone too.
    s.global().gotoPage(ZPGlobal::ZP_FRAME_HOME_PAGE);
    menu()->setVisible(false);
    ASSERT_TRUE(chest());
    EXPECT_EQ(chest()->currentPage(), kReady);  // a new chest, on its first page
    // Set by hand against the clock: the gift is due, so a working tick would turn the page to
    // kReady. Staying on kWaiting shows that the watch skipped the hidden menu.
    chest()->gotoAndStop(kWaiting);
    seconds(2);
    EXPECT_EQ(chest()->currentPage(), kWaiting);

    ZPGameUI::showHomePage(false);
    EXPECT_EQ(chest()->currentPage(), kReady);
    tapChest();
    EXPECT_TRUE(popup()->visible());
    EXPECT_EQ(chest()->currentPage(), kWaiting);
}

TEST_F(HomeChest, WithoutTheHomeCatTheWatchAndTheChestStillStart) {
    ZPHomePageManager& home = ZPHomePageManager::getInstance();
    // Start-up already ran with the cat in place, so the page is reset and started again without
    // it.
    home.resetAll();
    menu()->removeChild(menu()->getChildByName("zp_cat_home"));
    home.startHomepage();
    ASSERT_TRUE(home.treasureChestTimer);
    EXPECT_TRUE(home.treasureChestTimer->running());
    tapChest();
    EXPECT_TRUE(popup()->visible());
}

TEST_F(HomeChest, ResettingTakesTheTapHandlerOffAndARunStopsTheWatch) {
    ZPHomePageManager& home = ZPHomePageManager::getInstance();
    home.resetAll();
    EXPECT_FALSE(chest()->hasEventListener(platform::TouchEvent::TOUCH_TAP));
    tapChest();
    EXPECT_FALSE(popup()->visible());

    home.refreshPage();
    EXPECT_TRUE(chest()->hasEventListener(platform::TouchEvent::TOUCH_TAP));
    ZPGameEvents::START();
    EXPECT_FALSE(home.treasureChestTimer);
}

TEST_F(HomeChest, AChestShowingTheGiftWaitsAgainWhenTheClockIsSetBack) {
    tapChest();
    ZPGameUI::showTreasureChestGiftPopup(false, false);
    setClock(kTenOClock + 3700);
    seconds(1);
    ASSERT_EQ(chest()->currentPage(), kReady);
    // The record now lies about a day ahead of the clock. The wait shown is one hour from the tick
    // that notices this, not 25 hours.
    setClock(kTenOClock - 86400);
    seconds(1);
    EXPECT_EQ(chest()->currentPage(), kWaiting);
    EXPECT_EQ(timeLabel(), "01:00:00");
    seconds(1);
    EXPECT_EQ(timeLabel(), "00:59:59");
    tapChest();
    EXPECT_EQ(logged("Gift is not yet available."), 1);
}

}  // namespace
