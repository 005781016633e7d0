/*
 * Drives the game menu on a real stage and checks three things: switching pages and remembering
 * the last one, the ZPGameUI operations that bring a page up and report it, and the animations of
 * the home page. The fixture finds the menu clip, answers the analytics calls from a script and
 * counts page-change events. A test then calls ZPGlobal, ZPGameUI or ZPHomePageManager and reads
 * the outcome from the clip, the remembered page, the count and the recorded hits. Animations
 * advance when a test moves time on with seconds().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/MyConstants.h"
#include "game/ZPGameUI.h"
#include "support/RunStage.h"
#include "support/ScriptedNativeHalf.h"
#include "utility/ZPGoogleAnalytics.h"

namespace {

using nlohmann::json;
using platform::Clip;
using platform::DisplayObject;
using Ext = ZPGoogleAnalytics::Extension;

// The real stage with the menu clip on its home page, an analytics extension that takes every
// hit, and a count of the page-change events.
class MenuPages : public testing::Test {
protected:
    // The scripted half is registered before the analytics instance is requested, so that calls
    // made during that request already find an answer.
    MenuPages() {
        EXPECT_TRUE(stage.ready());
        menu = ZPGameUtils::zpGameMenu();
        auto half = registerScriptedHalf(stage.runtime().native(), Ext::ID);
        // The tracker request needs a string as its answer; every other function gets a plain
        // true.
        half->answer = [](const std::string& function, const std::vector<json>&) -> json {
            if (function == Ext::GET_TRACKER) return "tracker";
            return true;
        };
        ZPGoogleAnalytics::getInstance("UA-1");
        // Throws away the calls logged during setup, so that sentHits() does not return them as
        // part of a test.
        takeCalls(stage.runtime().native());
        stage.global().addLifetimeListener(MyConstants::ON_MENU_PAGE_CHANGED,
                                           [this](platform::Event&) { ++pageChanges; });
        // This frame runs with the listener already attached. It raises no page change of its own:
        // the first test expects exactly 3 events after its three switches.
        stage.frames(1);
    }

    // Taking the calls also empties the log, so a second call returns just the hits sent since the
    // first. The hit is the second argument of a send, and calls to other functions are dropped
    // along the way.
    std::vector<json> sentHits() {
        std::vector<json> hits;
        for (const auto& [function, args] : takeCalls(stage.runtime().native())) {
            if (function == Ext::SEND) hits.push_back(args[1]);
        }
        return hits;
    }
    std::shared_ptr<Clip> root() { return stage.runtime().stage().root(); }
    // The pointer does not own the child, and it is null when the menu has no child of that name,
    // so tests assert it before use.
    DisplayObject* onMenu(const std::string& name) { return menu->getChildByName(name); }
    void seconds(double s) { stage.ms(s * 1000); }

    RunStage stage;
    // Shares ownership of the clip, which lets a test still read its page after removing it from
    // the root.
    std::shared_ptr<Clip> menu;
    int pageChanges = 0;
};

// --- Page switch and its memory ---

TEST_F(MenuPages, HomeSettingsHomeRemembersSettingsAndGoingBackSwapsTheTwo) {
    // The menu starts on page 1, so the switches run 1 to 1, 1 to 5 and 5 to 1. Each stores the
    // page it leaves: 1 after the second switch, 5 after the third.
    ASSERT_TRUE(menu);
    ZPGlobal& global = stage.global();
    global.gotoPage(ZPGlobal::ZP_FRAME_HOME_PAGE);
    global.gotoPage(ZPGlobal::ZP_FRAME_SETTINGS_PAGE);
    EXPECT_EQ(global.getPreviousPageFrame(), 1);
    global.gotoPage(ZPGlobal::ZP_FRAME_HOME_PAGE);
    EXPECT_EQ(global.getPreviousPageFrame(), 5);
    EXPECT_EQ(pageChanges, 3);

    // Going back is a switch like the others: it shows the remembered page and stores the one it
    // left, so 5 and 1 trade places on each call. It raises the event too, which takes the count
    // from 3 to 5.
    global.gotoPreviousPage();
    EXPECT_EQ(menu->currentPage(), 5);
    EXPECT_EQ(global.getPreviousPageFrame(), 1);
    global.gotoPreviousPage();
    EXPECT_EQ(menu->currentPage(), 1);
    EXPECT_EQ(global.getPreviousPageFrame(), 5);
    EXPECT_EQ(pageChanges, 5);
}

// There is no shortcut for a page that is already shown. The second call stores 2 over the 1 left
// by the first and raises the event again, which listeners that refill a page depend on.
TEST_F(MenuPages, SwitchingToTheShownPageRecordsItAndRaisesTheEventAgain) {
    ASSERT_TRUE(menu);
    stage.global().gotoPage(ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    stage.global().gotoPage(ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    EXPECT_EQ(stage.global().getPreviousPageFrame(), 2);
    EXPECT_EQ(menu->currentPage(), 2);
    EXPECT_EQ(pageChanges, 2);
}

TEST_F(MenuPages, AfterASwitchThatAsksToHideGoingBackHidesTheClipOnce) {
    ASSERT_TRUE(menu);
    ZPGlobal& global = stage.global();
    // A null clip stands for the menu. The last argument makes the switch store -100 instead of
    // the page it leaves, as a mark that going back should hide the clip.
    global.gotoPage(ZPGlobal::ZP_FRAME_HOW_TO_PAGE, nullptr, true);
    EXPECT_EQ(global.getPreviousPageFrame(), -100);
    EXPECT_EQ(menu->currentPage(), 3);

    // Going back uses the mark up: the memory drops to 0, the page stays at 3 and no event is
    // raised, so the count keeps the 1 from the switch.
    global.gotoPreviousPage();
    EXPECT_FALSE(menu->visible());
    EXPECT_EQ(global.getPreviousPageFrame(), 0);
    EXPECT_EQ(pageChanges, 1);

    // The clip is shown again by hand so that a second hide would be noticed. With 0 remembered,
    // going back has no target and changes nothing.
    menu->setVisible(true);
    global.gotoPreviousPage();
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(menu->currentPage(), 3);
    EXPECT_EQ(global.getPreviousPageFrame(), 0);
    EXPECT_EQ(pageChanges, 1);
}

class NoPage : public MenuPages, public testing::WithParamInterface<int> {};

TEST_P(NoPage, ChangesNothingAndRaisesNothing) {
    ASSERT_TRUE(menu);
    // Leaves page 5 shown and 1 remembered, two values that differ from each other and from each
    // parameter, so a call that wrote to either would be caught. The count is cleared because this
    // switch raises an event itself.
    stage.global().gotoPage(ZPGlobal::ZP_FRAME_SETTINGS_PAGE);
    pageChanges = 0;
    stage.global().gotoPage(GetParam());
    EXPECT_EQ(menu->currentPage(), 5);
    EXPECT_EQ(stage.global().getPreviousPageFrame(), 1);
    EXPECT_EQ(pageChanges, 0);
}

// 0 is what the memory holds when there is nothing to go back to, and -100 is its mark for hiding.
// Neither may work as a page number when it is passed as a target.
INSTANTIATE_TEST_SUITE_P(MenuPages, NoPage, testing::Values(0, -1, -100));

TEST_F(MenuPages, AnotherClipSwitchesAndRemembersItsOwnPage) {
    ASSERT_TRUE(menu);
    const auto popup = stage.child<Clip>("treasureChestGiftPopup");
    // gotoPage() takes a shared pointer but the lookup gives a raw one. shared_from_this() joins
    // the existing ownership; a new shared_ptr built from the raw pointer would delete the child a
    // second time.
    auto items =
        std::static_pointer_cast<Clip>(popup->getChildByName("itemsSet")->shared_from_this());
    stage.global().gotoPage(4, items);
    stage.global().gotoPage(6, items);
    EXPECT_EQ(items->currentPage(), 6);
    // getPreviousPageFrame() takes no clip: it reports the 4 left behind in the popup, although
    // the menu stayed on page 1. The event is likewise raised for a clip other than the menu.
    EXPECT_EQ(stage.global().getPreviousPageFrame(), 4);
    EXPECT_EQ(menu->currentPage(), 1);
    EXPECT_EQ(pageChanges, 2);
    stage.global().gotoPreviousPage(items);
    EXPECT_EQ(items->currentPage(), 4);
}

TEST_F(MenuPages, WithoutAMenuClipNothingHappens) {
    ASSERT_TRUE(menu);
    // With the clip off the root the switch finds no target and stops before it stores a page or
    // raises the event. The fixture's own pointer keeps the clip alive for the last check.
    root()->removeChild(menu.get());
    stage.global().gotoPage(ZPGlobal::ZP_FRAME_SETTINGS_PAGE);
    EXPECT_EQ(stage.global().getPreviousPageFrame(), 0);
    EXPECT_EQ(pageChanges, 0);
    EXPECT_EQ(menu->currentPage(), 1);
}

// --- Show operations ---

struct ShowCase {
    const char* name;
    // Kept as a callable because the parameter table is built before a fixture exists; the call
    // must wait until the stage is there.
    std::function<void()> show;
    int page;
    // Compared as a whole and in order, so an extra hit fails the row just as a missing one does.
    std::vector<json> hits;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ShowCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.name;
}

json view(const char* name) {
    return {{"hitType", "screenview"}, {"screenName", name}};
}

class ShowPage : public MenuPages, public testing::WithParamInterface<ShowCase> {};

TEST_P(ShowPage, BringsTheMenuUpOnItsPageAndReportsIt) {
    const ShowCase& c = GetParam();
    ASSERT_TRUE(menu);
    // The NewGame row expects this number as its event value, which ties the hit to the current
    // score.
    stage.global().playerScore = 4321;
    // Hidden, on some other page.
    menu->gotoAndStop(ZPGlobal::ZP_FRAME_HOW_TO_PAGE == c.page ? 1 : 3);
    menu->setVisible(false);
    // The starting page is 3, or 1 for the row that leads to 3, so every row has to change the
    // page. gotoAndStop() bypasses ZPGlobal and adds nothing to the event count.
    const int pageBefore = menu->currentPage();

    c.show();

    EXPECT_EQ(menu->currentPage(), c.page);
    EXPECT_EQ(stage.global().getPreviousPageFrame(), pageBefore);
    EXPECT_TRUE(menu->visible());
    // The last child is drawn in front, so the menu must have been lifted above its siblings and
    // not just made visible.
    EXPECT_EQ(root()->getChildAt(root()->numChildren() - 1), menu.get());
    EXPECT_EQ(pageChanges, 1);
    EXPECT_EQ(sentHits(), c.hits);
}

// Passing false to showHomePage() drops the hit but not the switch. The new game page sends two
// hits, the screen view first. Row names become part of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    MenuPages, ShowPage,
    testing::Values(
        ShowCase{"Home", [] { ZPGameUI::showHomePage(); }, 1, {view("Home Page")}},
        ShowCase{"HomeUnreported", [] { ZPGameUI::showHomePage(false); }, 1, {}},
        ShowCase{"NewGame",
                 [] { ZPGameUI::showNewGamePage(); },
                 2,
                 {view("New Game Page"),
                  {{"hitType", "event"},
                   {"eventCategory", "Game event"},
                   {"eventAction", "Player hero is dead"},
                   {"eventLabel", "Score"},
                   {"eventValue", 4321}}}},
        ShowCase{"HowToPlay", [] { ZPGameUI::showInstruction(); }, 3, {view("HowToPlay Page")}},
        ShowCase{"Settings", [] { ZPGameUI::showMainSettings(); }, 5, {view("Settings Page")}}),
    [](const testing::TestParamInfo<ShowCase>& p) { return p.param.name; });

TEST_F(MenuPages, ShowingTheHomePageRestartsItsAnimation) {
    ASSERT_TRUE(menu);
    // Moves to page 2 first, so that the home page is entered from elsewhere. No time passes after
    // the show, so the cat must be read at its starting point.
    ZPGameUI::showNewGamePage();
    ZPGameUI::showHomePage();
    const auto* cat = onMenu("zp_cat_home");
    ASSERT_TRUE(cat);
    EXPECT_DOUBLE_EQ(cat->x(), -400);
    EXPECT_DOUBLE_EQ(cat->y(), 600);
}

// --- Home page ---

TEST_F(MenuPages, TheManagerLogsItsStartOnce) {
    // The line belongs to the creation of the manager, not to each request for it, so two requests
    // may leave just one in the log.
    ZPHomePageManager::getInstance();
    ZPHomePageManager::getInstance();
    EXPECT_EQ(std::count(stage.lines().begin(), stage.lines().end(),
                         std::string("ZPHomePageManager -> started")),
              1);
}

TEST_F(MenuPages, TheCatSlidesInFromTheBottomLeft) {
    ASSERT_TRUE(menu);
    ZPHomePageManager::getInstance().startHomepage();
    const auto* cat = onMenu("zp_cat_home");
    ASSERT_TRUE(cat);
    EXPECT_DOUBLE_EQ(cat->x(), -400);
    EXPECT_DOUBLE_EQ(cat->y(), 600);
    // Partway through, the cat must have left its start without reaching its resting x of -20.
    seconds(0.9);
    EXPECT_GT(cat->x(), -400);
    EXPECT_LT(cat->x(), -20);
    EXPECT_LT(cat->y(), 600);
    // 0.9 + 0.91 gives 1.81 s in all, by which time the slide has ended. The exact comparison
    // holds because the tween finishes on its target values.
    seconds(0.91);
    EXPECT_DOUBLE_EQ(cat->x(), -20);
    EXPECT_DOUBLE_EQ(cat->y(), 250);
}

struct LetterMoment {
    int letter;
    double atSeconds;
    bool done;  // false: still hidden and folded, waiting for its delay
};

void PrintTo(const LetterMoment& m, std::ostream* out) {
    *out << "letter " << m.letter << " at " << m.atSeconds << " s";
}

class TitleLetter : public MenuPages, public testing::WithParamInterface<LetterMoment> {};

TEST_P(TitleLetter, SpinsInAfterItsOwnDelay) {
    const LetterMoment& m = GetParam();
    ASSERT_TRUE(menu);
    auto* letter = onMenu("home_title_letter_" + std::to_string(m.letter));
    ASSERT_TRUE(letter);
    ZPHomePageManager::getInstance().startHomepage();
    EXPECT_DOUBLE_EQ(letter->alpha(), 0);
    EXPECT_DOUBLE_EQ(letter->scaleX(), 0);
    EXPECT_DOUBLE_EQ(letter->scaleY(), 0);
    // 180 and -180 degrees are the same angle, so the sign is left open.
    EXPECT_DOUBLE_EQ(std::abs(letter->rotation()), 180);

    seconds(m.atSeconds);
    if (m.done) {
        EXPECT_DOUBLE_EQ(letter->alpha(), 1);
        EXPECT_DOUBLE_EQ(letter->scaleX(), 1);
        EXPECT_DOUBLE_EQ(letter->scaleY(), 1);
        EXPECT_DOUBLE_EQ(letter->rotation(), 0);
    } else {
        EXPECT_DOUBLE_EQ(letter->alpha(), 0);
        EXPECT_DOUBLE_EQ(letter->scaleX(), 0);
    }
}

// The rows fit a start at 0.1 + 0.1 x letter seconds and a spin of 0.5 s. Letter 4 would start at
// 0.5 s and finish at 1.0 s, so it is looked at just before the start, at 0.49 s, and just after
// the end, at 1.01 s.
INSTANTIATE_TEST_SUITE_P(MenuPages, TitleLetter,
                         testing::Values(LetterMoment{1, 0.19, false}, LetterMoment{1, 0.71, true},
                                         LetterMoment{8, 0.89, false}, LetterMoment{8, 1.41, true},
                                         LetterMoment{4, 0.49, false},
                                         LetterMoment{4, 1.01, true}));

class SoundFadeCut : public MenuPages, public testing::WithParamInterface<bool> {};

TEST_P(SoundFadeCut, LeavesTheVolumeAtTheStoredChoice) {
    const bool enable = GetParam();
    platform::SoundSystem& sound = stage.runtime().sound();
    // Starts from the opposite end, so that enableSound() has a fade to run.
    sound.setGlobalVolume(enable ? 0 : 1);
    stage.global().enableSound(enable);
    seconds(0.1);
    // Makes sure the fade is really under way. If the volume had already arrived, the checks below
    // would pass without a cut.
    ASSERT_GT(sound.globalVolume(), 0.05);
    ASSERT_LT(sound.globalVolume(), 0.95);

    // Starting the page cuts running tweens, the volume fade included. The volume therefore has to
    // be set to its end value at once, or it would stay wherever the cut left it.
    ZPHomePageManager::getInstance().startHomepage();
    EXPECT_DOUBLE_EQ(sound.globalVolume(), enable ? 1 : 0);
    // A second later the value must be the same, which shows that no part of the old fade is still
    // running.
    seconds(1);
    EXPECT_DOUBLE_EQ(sound.globalVolume(), enable ? 1 : 0);
    EXPECT_EQ(stage.global().isApplicationSoundEnabled(), enable);
}

INSTANTIATE_TEST_SUITE_P(MenuPages, SoundFadeCut, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "On" : "Off";
                         });

TEST_F(MenuPages, StartingTheHomePageCutsEveryOtherAnimationWithoutItsEnd) {
    const auto info = stage.child("info_zp");
    int completed = 0;
    platform::TweenOptions options;
    // The tween would reach x 0 after 0.5 s and then count a completion. It is cut at 0.2 s, so x
    // stays where it was and the callback is not run. Code that waits for a tween's end cannot
    // count on it across a home page start.
    options.onComplete = [&] { ++completed; };
    stage.runtime().tweens().to(info, 0.5, {{platform::TweenProperty::X, 0}}, options);
    seconds(0.2);
    const double cutAt = info->x();
    ZPHomePageManager::getInstance().startHomepage();
    seconds(1);
    EXPECT_DOUBLE_EQ(info->x(), cutAt);
    EXPECT_EQ(completed, 0);
}

TEST_F(MenuPages, AwayFromTheHomePageStartingItAnimatesNothingAndCutsNothing) {
    ASSERT_TRUE(menu);
    // The check for the home page has to come before the cut: with page 5 shown, the unrelated
    // tween must still arrive at 0 on time.
    stage.global().gotoPage(ZPGlobal::ZP_FRAME_SETTINGS_PAGE);
    const auto info = stage.child("info_zp");
    stage.runtime().tweens().to(info, 0.5, {{platform::TweenProperty::X, 0}});
    ZPHomePageManager::getInstance().startHomepage();
    seconds(0.6);
    EXPECT_DOUBLE_EQ(info->x(), 0);
}

TEST_F(MenuPages, ResettingStopsAndDropsTheWatchTimer) {
    ZPHomePageManager& home = ZPHomePageManager::getInstance();
    int ticks = 0;
    auto timer = stage.runtime().timers().create(1000);
    timer->onTick([&] { ++ticks; });
    timer->start();
    // Puts a foreign timer in the page's slot, so the test can tell whether the page stops it,
    // detaches its listener and replaces it.
    home.treasureChestTimer = timer;

    home.refreshPage();
    EXPECT_DOUBLE_EQ(onMenu("zp_cat_home")->x(), -400);  // the page started again
    // The page watches its chest with a timer of its own.
    ASSERT_TRUE(home.treasureChestTimer);
    EXPECT_NE(home.treasureChestTimer, timer);
    EXPECT_TRUE(home.treasureChestTimer->running());
    EXPECT_DOUBLE_EQ(home.treasureChestTimer->delay(), 1000);
    EXPECT_FALSE(timer->running());
    timer->start();  // even started again, the old one no longer calls the page
    // A running timer of 1000 ms would tick twice in 2.5 s, so a count of 0 shows that the
    // listener is gone and not merely that the timer was stopped.
    seconds(2.5);
    EXPECT_EQ(ticks, 0);
    home.resetAll();
    EXPECT_FALSE(home.treasureChestTimer);
    home.resetAll();  // with no timer
    EXPECT_FALSE(home.treasureChestTimer);
}

}  // namespace
