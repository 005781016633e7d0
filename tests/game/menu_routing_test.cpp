/*
 * Sends taps to the menu clip and checks what ZPGameEvents::onMessTouched makes of them: a new
 * run, another page, a share or nothing at all. The fixture attaches that handler to the clip, and
 * tap() dispatches an event on a named child, from where it bubbles up to the menu. Results are
 * read from ZPGlobal, the stored game data, the log and the calls to the utility extension. The
 * closing tests cover the score panel, filled first by a direct call and then through the
 * page-change event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ZPUtilityMobile/ZPNativeBitmap.h"
#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "common/MyConstants.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGlobal.h"
#include "platform/display/TextField.h"
#include "platform/events/TouchEvent.h"
#include "support/RunStage.h"
#include "support/ScriptedNativeHalf.h"

namespace {

using nlohmann::json;

// The real stage with the menu clip's taps routed as start-up wires them, and a utility
// extension that takes every share.
class MenuRouting : public testing::Test {
protected:
    MenuRouting() {
        registerScriptedHalf(s.runtime().native(), ZPUtilityMobile::EXTENSION_ID);
        // GoogleTest's fatal assertions cannot be used in a constructor. It returns early instead,
        // before menu() is needed, and each test asserts ready() for itself.
        if (!s.ready()) return;
        menu()->addLifetimeListener(platform::TouchEvent::TOUCH_TAP,
                                    [](platform::Event& e) { ZPGameEvents::onMessTouched(e); });
        s.runtime().native().takeCallLog();
    }

    std::shared_ptr<platform::Clip> menu() { return s.child<platform::Clip>("mess_zp"); }
    // Gives a reference to the live data, so tests can plant values as well as read what the game
    // stored.
    json& store() { return s.global().sharedGameObj->data(); }
    bool logged(const std::string& line) const {
        return std::find(s.lines().begin(), s.lines().end(), line) != s.lines().end();
    }
    void tap(const std::string& name) {
        platform::DisplayObject* target = menu()->getChildByName(name);
        // A fatal assertion in a helper leaves just the helper. The test is marked as failed but
        // runs on after a missing name.
        ASSERT_TRUE(target) << name;
        // The listener sits on the menu and the event starts at the child, so it has to bubble. It
        // is dispatched directly, with no hit test in between, so a hidden menu still receives it.
        platform::TouchEvent event(platform::TouchEvent::TOUCH_TAP, true, 0, true, {0, 0});
        target->dispatchEvent(event);
    }
    // Calls to the utility extension since the last look, each as [function, args...].
    json utilityCalls() {
        json calls = json::array();
        for (const auto& [function, args] : takeCalls(s.runtime().native())) {
            // The function name takes index 0, which puts the call's first argument at index 1.
            json call = json::array({function});
            for (const json& a : args) call.push_back(a);
            calls.push_back(call);
        }
        return calls;
    }

    RunStage s;
};

struct RouteCase {
    const char* name;
    int page;
    const char* button;
    // START hides the menu; a show operation switches its page.
    bool startsRun;
    // Stays equal to page in the rows that start a run, because the clip is hidden there without
    // being moved.
    int pageAfter;
};

void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuRoute : public MenuRouting, public testing::WithParamInterface<RouteCase> {};

TEST_P(MenuRoute, ATapIsRoutedByThePageAndTheButtonName) {
    const RouteCase& c = GetParam();
    ASSERT_TRUE(s.ready());
    menu()->gotoAndStop(c.page);
    // Read before the tap, since starting a run raises the count. The stored p_times must then be
    // one higher, or unchanged when no run starts.
    const int played = s.global().playedTimes;

    tap(c.button);
    EXPECT_EQ(s.global().playerIsPlaying, c.startsRun);
    EXPECT_EQ(store()["p_times"], played + (c.startsRun ? 1 : 0));
    EXPECT_EQ(menu()->visible(), !c.startsRun);
    EXPECT_EQ(menu()->currentPage(), c.pageAfter);
}

// The last two rows tap children that the handler must leave alone: a panel on a page it does
// route, and a button on a page it does not.
INSTANTIATE_TEST_SUITE_P(
    Pages, MenuRoute,
    testing::Values(RouteCase{"HomeStart", 1, "btn_home_start", true, 1},
                    RouteCase{"HomeHowToPlay", 1, "btn_home_how_to_play", false, 3},
                    RouteCase{"HomeSettings", 1, "btn_home_settings", false, 5},
                    RouteCase{"EndGoHome", 2, "btn_square_go_home", false, 1},
                    RouteCase{"EndPlayAgain", 2, "btn_play_again", true, 2},
                    RouteCase{"EndScorePanelIsNoButton", 2, "scorePanel", false, 2},
                    RouteCase{"HowToPlayIsNotRoutedHere", 3, "btn_htp_page_left", false, 3}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuRouting, TheHomePageNamesMeanNothingOnAnotherPage) {
    ASSERT_TRUE(s.ready());
    menu()->gotoAndStop(ZPGlobal::ZP_FRAME_HOW_TO_PAGE);
    // Gives a child of page 3 the name of the home page's start button, so the page number is the
    // one thing that keeps this tap from starting a run.
    menu()->getChildByName("btn_htp_page_left")->setName("btn_home_start");
    tap("btn_home_start");
    EXPECT_FALSE(s.global().playerIsPlaying);
    EXPECT_EQ(store()["p_times"], 0);
}

TEST_F(MenuRouting, OnlyAClipIsATarget) {
    ASSERT_TRUE(s.ready());
    menu()->gotoAndStop(ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    // The text field lies inside scorePanel, where tap() would not find it, so the event is
    // dispatched by hand. Page and name both match the play-again button; just the type differs.
    auto* text = menu()->child<platform::Clip>("scorePanel")->getChildByName("txt_score");
    ASSERT_TRUE(dynamic_cast<platform::TextField*>(text));
    text->setName("btn_play_again");
    platform::TouchEvent event(platform::TouchEvent::TOUCH_TAP, true, 0, true, {0, 0});
    text->dispatchEvent(event);
    EXPECT_FALSE(s.global().playerIsPlaying);
    EXPECT_TRUE(menu()->visible());
}

TEST_F(MenuRouting, AHiddenMenuTakesNoTap) {
    ASSERT_TRUE(s.ready());
    menu()->setVisible(false);
    tap("btn_home_start");
    // Hiding the clip does not stop an event sent straight to its child. The handler has to check
    // visibility itself, and this line shows that it got that far.
    EXPECT_TRUE(logged(">>> Game menu is not visible."));
    EXPECT_FALSE(s.global().playerIsPlaying);
    EXPECT_EQ(store()["p_times"], 0);
}

TEST_F(MenuRouting, ShareSendsAPictureOfTheScorePanelWithNoText) {
    ASSERT_TRUE(s.ready());
    menu()->gotoAndStop(ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    tap("btn_share_score");
    const json calls = utilityCalls();
    ASSERT_EQ(calls.size(), 1u) << calls.dump();
    EXPECT_EQ(calls[0][0], "zpSocialShareTextLinkImage");
    EXPECT_TRUE(calls[0][1].is_null());
    EXPECT_TRUE(calls[0][2].is_null());
    // Takes the same picture again for comparison, from x 299 to 811 and y 20 to 532. The two
    // match as long as nothing on the stage changes after the tap, so no frame may run in between.
    const auto expected = ZPUtilityMobile::getInstance().zpTakeScreenshot(
        s.runtime().stage().root().get(), 0, platform::Rect{299, 20, 512, 512});
    ASSERT_TRUE(expected);
    EXPECT_EQ(calls[0][3], ZPNativeBitmap::toJson(*expected));
    EXPECT_EQ(calls[0][3]["width"], 512);
    EXPECT_EQ(calls[0][3]["height"], 512);
}

struct PanelCase {
    const char* name;
    int score;
    // Held as JSON so that a row can store something that is not a number.
    json storedBest;
    int playedTimes;
    const char* scoreText;
    const char* bestText;
    const char* playedText;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class ScorePanel : public MenuRouting, public testing::WithParamInterface<PanelCase> {
protected:
    std::string text(const std::string& name) {
        const auto* panel = menu()->child<platform::Clip>("scorePanel");
        const auto* field = panel ? panel->child<platform::TextField>(name) : nullptr;
        // A missing panel or field gives a text that no row expects, so the test fails with a
        // readable difference instead of following a null pointer.
        return field ? field->text() : "(none)";
    }
};

TEST_P(ScorePanel, ShowsTheRunTheBestAndTheRunsPlayed) {
    const PanelCase& c = GetParam();
    ASSERT_TRUE(s.ready());
    ZPGlobal& g = s.global();
    g.playerScore = c.score;
    store()["max_score"] = c.storedBest;
    g.playedTimes = c.playedTimes;
    // The panel belongs to page 2, so that page has to be shown before the call that looks for the
    // text fields.
    menu()->gotoAndStop(ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);

    ZPGameEvents::onGameMenuFramePageChanged();
    EXPECT_EQ(text("txt_score"), c.scoreText);
    EXPECT_EQ(text("txt_high_score"), c.bestText);
    EXPECT_EQ(text("txt_played_times"), c.playedText);
}

// In the first row the stored 900 is shown although the run made 120, so the best comes from the
// store and not from the run. A stored value that is not a number counts as 0.
INSTANTIATE_TEST_SUITE_P(Runs, ScorePanel,
                         testing::Values(PanelCase{"AfterARun", 120, 900, 7, "Score: 120",
                                                   "High score: 900", "Played games: 7"},
                                         PanelCase{"FirstRunEver", 0, 0, 1, "Score: 0",
                                                   "High score: 0", "Played games: 1"},
                                         PanelCase{"StoredBestNotANumber", 40, "lots", 2,
                                                   "Score: 40", "High score: 0",
                                                   "Played games: 2"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuRouting, TheScorePanelIsFilledAgainWhenPageTwoIsEnteredAgain) {
    ASSERT_TRUE(s.ready());
    ZPGlobal& g = s.global();
    g.addLifetimeListener(MyConstants::ON_MENU_PAGE_CHANGED,
                          [](platform::Event&) { ZPGameEvents::onGameMenuFramePageChanged(); });
    // Looks the field up anew on each call, so no pointer is kept across a page switch.
    auto score = [this] {
        return menu()
            ->child<platform::Clip>("scorePanel")
            ->child<platform::TextField>("txt_score")
            ->text();
    };
    g.playerScore = 10;
    g.gotoPage(ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    ASSERT_EQ(menu()->currentPage(), ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    EXPECT_EQ(score(), "Score: 10");
    g.playerScore = 20;
    // The page is already 2, yet the switch raises the event again. That second event is what
    // replaces 10 with 20 in the panel.
    g.gotoPage(ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    EXPECT_EQ(score(), "Score: 20");
}

}  // namespace
