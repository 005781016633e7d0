/*
 * Follows a run through its states on the real stage: start, countdown, play, death, then
 * continue, close or leave, with pausing, sound and theme changes beside them. The fixture scripts
 * the analytics and Game Center halves before the game is initialised, so log lines and submitted
 * scores can be checked. Tests drive the run through static handlers and a simulated clock, then
 * read the global state, the item lists, the saved data and the clips. Timed steps are often
 * checked shortly before and shortly after they are due, which pins them to a narrow span.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/MyUtil.h"
#include "common/ios/GameCenterManager.h"
#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPStageItem.h"
#include "game/ZPThemeManager.h"
#include "platform/content/ContentLoader.h"
#include "platform/display/TextField.h"
#include "platform/events/TouchEvent.h"
#include "support/RunStage.h"
#include "support/ScriptedNativeHalf.h"
#include "utility/ZPGoogleAnalytics.h"
#include "widgets/ZPFingerprint.h"

namespace {

using nlohmann::json;
using Items = ZPConsumableItemsManager;
using GC = GameCenterManager::Extension;

// A spot where a touch sets the hold flag once the controls are on.
constexpr platform::Point kPlayfield{500, 450};

// One score handed to Game Center, with the best score stored at that moment.
struct Submission {
    // The defaulted comparison lets a test compare the whole list of submissions at once,
    // including their order.
    int score;
    json storedBest;
    bool operator==(const Submission&) const = default;
};

void PrintTo(const Submission& s, std::ostream* os) {
    *os << "{" << s.score << ", stored " << s.storedBest.dump() << "}";
}

// The game after start-up on the real stage, with an analytics extension that takes every hit
// and a Game Center that reports every score it is given.
class RunFlow : public testing::Test {
protected:
    RunFlow() {
        platform::NativeRegistry& native = s.runtime().native();
        // The half has to be registered before the analytics instance is created below, as it
        // supplies the tracker that instance asks for.
        registerScriptedHalf(native, ZPGoogleAnalytics::Extension::ID)->answer =
            [](const std::string& function, const std::vector<json>&) -> json {
            return function == ZPGoogleAnalytics::Extension::GET_TRACKER ? json("tracker")
                                                                         : json(true);
        };
        ZPGoogleAnalytics::getInstance("UA-00000000-1");
        registerScriptedHalf(native, GC::ID)->answer =
            [this](const std::string& function, const std::vector<json>& args) -> json {
            if (function == GC::IS_SUPPORTED) return true;
            if (function == GC::REPORT_SCORE) {
                // The saved best is read while the score is being reported, not afterwards. That
                // is what lets a test tell whether the submission came before or after the new
                // best was stored.
                submissions.push_back({args[1].get<int>(), store()["max_score"]});
            }
            return nullptr;
        };
        items().getCountItemsLives(true);  // the stored counts of a player who has played
        s.initGame();
    }
    static Items& items() { return Items::getInstance(); }
    // Returns a reference to the live saved data, so a test can seed a record through it as well
    // as read one. Keep a copy where an earlier state is needed.
    json& store() { return s.global().sharedGameObj->data(); }
    std::shared_ptr<platform::Clip> clip(const std::string& name) {
        return s.child<platform::Clip>(name);
    }
    // A name with no clip behind it counts as not visible.
    bool visible(const std::string& name) { return clip(name) && clip(name)->visible(); }
    // Looks for a whole line anywhere in the log, so it tells that something was logged but not
    // when. To pin down the moment, a test asks before and after it.
    bool logged(const std::string& line) const {
        return std::find(s.lines().begin(), s.lines().end(), line) != s.lines().end();
    }
    void loadSounds() { s.loadSounds(); }
    std::vector<platform::PlaybackRecord> playbacks() {
        return s.runtime().sound().takeRecordedPlaybacks();
    }

    // A run past its countdown.
    void startAndPlay() {
        ZPGameEvents::START();
        s.ms(3100);
    }
    // An item of that class on the root clip and in its list, as a spawner leaves it.
    std::shared_ptr<ZPStageItem> place(const std::string& className, ZPGameVars::ItemList& list) {
        // The class is created by name, so a wrong name or a class that is no stage item shows up
        // as null here. The expectation then fails and nothing is added.
        auto item = std::dynamic_pointer_cast<ZPStageItem>(MyUtil::createInstance(className));
        EXPECT_TRUE(item);
        if (!item) return nullptr;
        // The item goes both on stage and into its list, because clearing has to undo both: tests
        // check the empty list and the missing parent separately.
        s.runtime().stage().root()->addChild(item);
        list.push_back(item);
        return item;
    }
    // Begin and end use the same touch id and point, so the end closes the touch that the begin
    // opened.
    void touchBegin() { s.runtime().stage().touches().touchBegin(1, kPlayfield, true); }
    void touchEnd() { s.runtime().stage().touches().touchEnd(1, kPlayfield, true); }

    RunStage s;
    std::vector<Submission> submissions;
};

TEST_F(RunFlow, StartCountsTheRunAtOnceAndResetsTheRunState) {
    ASSERT_TRUE(s.ready());
    ZPGlobal& g = s.global();
    // Each of these values differs from what a new run starts with, so a field that START forgot
    // to reset would show.
    g.playerScore = 900;
    g.traveledMeters = 50;
    g.avoidedEnemy1 = 3;
    g.avoidedEnemy2 = 4;
    g.currentLevel = 4;
    g.game_paused = true;
    s.vars().speed = 7;
    s.vars().speed_limit = 9;
    s.vars().mouse_down = true;
    auto hero = clip("hero");
    hero->setY(400);
    // A two-second fall is under way when the run starts. If START did not stop it, the hero would
    // have moved off its start height by the check one second later.
    s.runtime().tweens().to(hero, 2, {{platform::TweenProperty::Y, 600}});
    const int before = g.playedTimes;

    ZPGameEvents::START();
    // The run is counted in the saved data at once, not at its end, so a run that is left early
    // still counts.
    EXPECT_EQ(store()["p_times"], before + 1);
    EXPECT_EQ(g.playedTimes, before + 1);
    EXPECT_EQ(g.playerScore, 0);
    EXPECT_EQ(g.traveledMeters, 0);
    EXPECT_EQ(g.avoidedEnemy1, 0);
    EXPECT_EQ(g.avoidedEnemy2, 0);
    EXPECT_EQ(g.currentLevel, 1);
    EXPECT_TRUE(g.playerIsPlaying);
    EXPECT_FALSE(g.game_paused);
    EXPECT_EQ(s.vars().speed, 1);
    EXPECT_EQ(s.vars().speed_limit, ZPGameVars::base_speed_limit);
    EXPECT_FALSE(s.vars().mouse_down);
    EXPECT_FALSE(visible("mess_zp"));
    EXPECT_TRUE(logged(">>>> >>>> >>>> >>>> >>>> START"));
    EXPECT_TRUE(logged("ZPGoogleAnalytics::trackView -> 'Playing Page'"));
    EXPECT_TRUE(
        logged("ZPGoogleAnalytics::trackEvent -> cat:'Game event' act:'New game started' lbl:'N/A' "
               "val:'N/A'"));

    // The hero's fall was cut short: it waits at the start height.
    s.ms(1000);
    EXPECT_EQ(hero->y(), ZPGameVars::startingHeroY);

    // Leaving at once does not give the run back.
    ZPGameEvents::onClickLeaveGame();
    EXPECT_FALSE(g.playerIsPlaying);
    EXPECT_EQ(store()["p_times"], before + 1);
}

TEST_F(RunFlow, TheControlsStartAtGo) {
    ASSERT_TRUE(s.ready());
    ZPGameEvents::START();
    // Together with the 200 ms further down this brackets Go: nothing is on at 2900 ms, everything
    // is on at 3100 ms.
    s.ms(2900);
    EXPECT_FALSE(visible("over_zp"));
    EXPECT_FALSE(visible("btnPauseMenu"));
    EXPECT_FALSE(visible("gameFingerprint"));
    s.frames(5);
    EXPECT_EQ(clip("hero")->y(), ZPGameVars::startingHeroY) << "no frame loop in the countdown";

    s.ms(200);
    EXPECT_TRUE(s.global().playerIsPlaying);
    EXPECT_TRUE(visible("over_zp"));
    EXPECT_TRUE(visible("btnPauseMenu"));
    EXPECT_TRUE(visible("gameFingerprint"));
    // The flag is tested with a real touch, which shows that the layer now listens and not merely
    // that it is visible.
    touchBegin();
    EXPECT_TRUE(s.vars().mouse_down);
    touchEnd();
    EXPECT_FALSE(s.vars().mouse_down);
    s.frames(10);
    EXPECT_NE(clip("hero")->y(), ZPGameVars::startingHeroY) << "the frame loop moves the hero";
}

TEST_F(RunFlow, AFingerHeldThroughTheCountdownDoesNotSteer) {
    ASSERT_TRUE(s.ready());
    ZPGameEvents::START();
    s.ms(1000);
    touchBegin();
    // The finger went down at 1 s and is still down at 3.5 s, past Go. The layer was not listening
    // when the touch began, so holding on does not count and a fresh touch is needed.
    s.ms(2500);
    s.frames(5);
    EXPECT_FALSE(s.vars().mouse_down);
    touchEnd();
    touchBegin();
    EXPECT_TRUE(s.vars().mouse_down) << "a new touch after Go steers";
}

TEST_F(RunFlow, ARunLeftDuringTheCountdownGetsNoControls) {
    ASSERT_TRUE(s.ready());
    ZPGameEvents::START();
    s.ms(1000);
    ZPGameEvents::onClickLeaveGame();
    // One second of countdown and three more pass the moment at which Go would have come, so a
    // countdown that was still running would have brought the controls up.
    s.ms(3000);
    EXPECT_FALSE(s.global().playerIsPlaying);
    EXPECT_FALSE(visible("over_zp"));
    EXPECT_FALSE(visible("btnPauseMenu"));
    EXPECT_FALSE(visible("gameFingerprint"));
}

// One handler call with the hold flag before and after it. The handler is a plain function
// pointer, as DOWN and UP are static and take no arguments.
struct SteeringCase {
    const char* name;
    bool paused;
    bool heldBefore;
    void (*notification)();
    bool heldAfter;
};

void PrintTo(const SteeringCase& c, std::ostream* os) {
    *os << c.name;
}

class Steering : public RunFlow, public testing::WithParamInterface<SteeringCase> {};

TEST_P(Steering, TheHoldFlagFollowsTheLayerUnlessPaused) {
    const SteeringCase& c = GetParam();
    // The state is set by hand instead of through START, so no countdown or layer takes part and
    // the outcome rests on the handler alone.
    s.global().playerIsPlaying = true;
    s.global().game_paused = c.paused;
    s.vars().mouse_down = c.heldBefore;
    c.notification();
    EXPECT_EQ(s.vars().mouse_down, c.heldAfter);
}

// A pause blocks a press but not a release. In the last row the flag is already set when the pause
// comes, and UP still clears it, so no hold outlives the pause.
INSTANTIATE_TEST_SUITE_P(
    Touches, Steering,
    testing::Values(SteeringCase{"PlayingDownPresses", false, false, &ZPGameEvents::DOWN, true},
                    SteeringCase{"PlayingUpReleases", false, true, &ZPGameEvents::UP, false},
                    SteeringCase{"PausedDownDoesNotPress", true, false, &ZPGameEvents::DOWN, false},
                    SteeringCase{"PausedUpReleases", true, true, &ZPGameEvents::UP, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RunFlow, DeathSuspendsTheRunThenOffersToContinue) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    ZPGlobal& g = s.global();
    g.playerScore = 300;
    place("Coin", s.vars().listItemsCoins);
    loadSounds();
    // Takes away what has been recorded so far, so the next call holds just the sounds the death
    // plays.
    playbacks();

    ZPGameEvents::GAME_OVER();
    EXPECT_FALSE(g.playerIsPlaying);
    EXPECT_TRUE(logged(">>>> >>>> >>>> >>>> >>>> GAME OVER"));
    const auto sounds = playbacks();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                            [](const auto& p) { return p.name == "snd_die" && p.volume == 0.07; }));
    EXPECT_EQ(s.vars().listItemsExplosions.size(), 1u) << "the hero's explosion";
    // The coin and the score outlive the death because the player may still continue this run.
    EXPECT_EQ(s.vars().listItemsCoins.size(), 1u);
    EXPECT_EQ(g.playerScore, 300);
    EXPECT_FALSE(visible("over_zp"));
    EXPECT_FALSE(visible("btnPauseMenu"));
    EXPECT_FALSE(visible("gameFingerprint"));
    EXPECT_EQ(s.child<ZPBmpFontTextField>("info_zp")->text(), "Game over");

    // The overlay is due about 1.5 s after the death: still hidden at 1400 ms, shown at 1600 ms.
    s.ms(1400);
    EXPECT_FALSE(visible("continueGameMenu"));
    s.ms(200);
    EXPECT_TRUE(visible("continueGameMenu"));
}

TEST_F(RunFlow, TheControllerReloadsWaitFromTheDeathToGo) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    auto* controller = s.child<ZPFingerprint>("gameFingerprint").get();
    controller->setupFingerprintReloads(0, 10, 2, 10, 15);
    controller->enableFinger2(true);
    platform::TouchEvent tap(platform::TouchEvent::TOUCH_TAP, true, 0, true, {0, 0});
    // The tap is sent straight to the clip, and the assertion after it makes sure a reload has
    // really begun before time is counted.
    controller->child<platform::Clip>("finger2")->dispatchEvent(tap);
    ASSERT_TRUE(controller->isReloadingFinger2());
    s.ms(1000);

    ZPGameEvents::GAME_OVER();
    // One second of the reload ran in play and one is left. A full minute spent dead must not use
    // it up.
    s.ms(60000);
    EXPECT_TRUE(controller->isReloadingFinger2()) << "1 s of reload waits for the player";

    ASSERT_TRUE(items().setCountItemsLives(1));
    ZPGameEvents::onClickContinuePlayingUsingLife();
    s.ms(2900);
    EXPECT_TRUE(controller->isReloadingFinger2()) << "and for the countdown";
    // This ends 4200 ms after the continue. With Go at about 3 s, more than one second of play has
    // passed, enough for what was left of the reload.
    s.ms(1300);
    EXPECT_FALSE(controller->isReloadingFinger2()) << "the last second runs after Go";
}

TEST_F(RunFlow, ContinuingWithALifeKeepsTheRunAndClearsTheEnemies) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    ZPGlobal& g = s.global();
    g.playerScore = 450;
    g.traveledMeters = 80;
    g.currentLevel = 3;
    ZPGameVars& v = s.vars();
    // These pointers keep the items alive after the game drops them, so their parents can still be
    // asked for below.
    auto coin = place("Coin", v.listItemsCoins);
    auto enemy1 = place("Enemy1", v.listItemsEnemy1);
    auto enemy2 = place("Enemy2", v.listItemsEnemy2);
    auto bullet = place("Weapon1", v.listItemsShootedBullets);
    ZPGameEvents::GAME_OVER();
    s.ms(1600);
    // Moves the hero off its start height, so the later check proves that continuing puts it back.
    clip("hero")->setY(700);
    ASSERT_TRUE(items().setCountItemsLives(2));

    ZPGameEvents::onClickContinuePlayingUsingLife();
    EXPECT_TRUE(logged(">>>> >>>> >>>> >>>> >>>> CONTINUE GAME"));
    // Of the two lives set above, continuing uses up one.
    EXPECT_EQ(items().getCountItemsLives(true), 1);
    EXPECT_TRUE(g.playerIsPlaying);
    EXPECT_EQ(g.playerScore, 450);
    EXPECT_EQ(g.traveledMeters, 80);
    EXPECT_EQ(g.currentLevel, 3);
    EXPECT_EQ(clip("hero")->y(), ZPGameVars::startingHeroY);
    // Coins stay on stage and in their list, while enemies and bullets go from both, so the hero
    // does not come back into the danger that stopped it.
    EXPECT_EQ(v.listItemsCoins, ZPGameVars::ItemList{coin});
    EXPECT_TRUE(coin->parent());
    EXPECT_TRUE(v.listItemsEnemy1.empty());
    EXPECT_TRUE(v.listItemsEnemy2.empty());
    EXPECT_TRUE(v.listItemsShootedBullets.empty());
    EXPECT_FALSE(enemy1->parent());
    EXPECT_FALSE(enemy2->parent());
    EXPECT_FALSE(bullet->parent());
    EXPECT_FALSE(visible("continueGameMenu"));

    const std::string continued =
        "ZPGoogleAnalytics::trackEvent -> cat:'Game event' act:'Continue game session using "
        "life item' lbl:'N/A' val:'N/A'";
    // The use of the life is reported at Go, not at the click: no such line at 2900 ms, one at
    // 3100 ms.
    s.ms(2900);
    EXPECT_FALSE(logged(continued)) << "reported at Go";
    s.ms(200);
    EXPECT_TRUE(logged(continued));
    EXPECT_TRUE(visible("over_zp"));
}

TEST_F(RunFlow, ContinuingWithNoLifeLeftChangesNothing) {
    ASSERT_TRUE(s.ready());
    auto enemy = place("Enemy1", s.vars().listItemsEnemy1);
    clip("hero")->setY(700);
    clip("continueGameMenu")->setVisible(true);
    ASSERT_TRUE(items().setCountItemsLives(0));
    // A copy, not a reference; a reference would follow any change and the comparison below could
    // not fail.
    const json counts = store()["cn_its"];

    ZPGameEvents::onClickContinuePlayingUsingLife();
    EXPECT_EQ(store()["cn_its"], counts);
    EXPECT_EQ(items().getCountItemsLives(true), 0);
    EXPECT_FALSE(s.global().playerIsPlaying);
    EXPECT_FALSE(logged(">>>> >>>> >>>> >>>> >>>> CONTINUE GAME"));
    // With no life to spend the handler has to stop before it touches anything, so the enemy, the
    // hero's height and the open overlay are as they were set up.
    EXPECT_EQ(s.vars().listItemsEnemy1, ZPGameVars::ItemList{enemy});
    EXPECT_EQ(clip("hero")->y(), 700);
    EXPECT_TRUE(visible("continueGameMenu"));
}

// A saved best and a final score, with the submissions and the saved best expected after closing.
struct CloseCase {
    const char* name;
    int storedBest;
    int score;
    std::vector<Submission> submitted;
    int bestAfter;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseScore : public RunFlow, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseScore, OnlyABetterScoreIsSubmittedAndBeforeTheBestIsStored) {
    const CloseCase& c = GetParam();
    ASSERT_TRUE(s.ready());
    // No run is started; closing works from the score and the saved best alone.
    store()["max_score"] = c.storedBest;
    s.global().playerScore = c.score;

    ZPGameEvents::CLOSE_GAME_SESSION();
    EXPECT_EQ(submissions, c.submitted);
    EXPECT_EQ(store()["max_score"], c.bestAfter);
}

// The score has to beat the best, so 500 against 500 submits nothing. For 800 against 500 the
// entry {800, 500} shows that the best still read 500 during the submission; had it been stored
// first, the entry would be {800, 800}.
INSTANTIATE_TEST_SUITE_P(Records, CloseScore,
                         testing::Values(CloseCase{"EqualToTheBest", 500, 500, {}, 500},
                                         CloseCase{"BelowTheBest", 500, 300, {}, 500},
                                         CloseCase{
                                             "BetterThanTheBest", 500, 800, {{800, 500}}, 800}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(RunFlow, ClosingWritesTheRecordsClearsTheStageAndShowsTheEndPage) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    ZPGlobal& g = s.global();
    // The records are judged one by one: 130 beats 100 and 5 beats 2, so both are replaced, while
    // 1 is below 4 and leaves the old record standing.
    store()["max_meters"] = 100;
    store()["max_av_enemy1"] = 2;
    store()["max_av_enemy2"] = 4;
    g.playerScore = 800;
    g.traveledMeters = 130;
    g.avoidedEnemy1 = 5;
    g.avoidedEnemy2 = 1;
    auto coin = place("Coin", s.vars().listItemsCoins);
    ZPGameEvents::GAME_OVER();
    s.ms(1600);

    ZPGameEvents::CLOSE_GAME_SESSION();
    EXPECT_TRUE(logged(">>>> >>>> >>>> >>>> >>>> CLOSE GAME SESSION"));
    EXPECT_FALSE(g.playerIsPlaying);
    EXPECT_EQ(store()["max_meters"], 130);
    EXPECT_EQ(store()["max_av_enemy1"], 5);
    EXPECT_EQ(store()["max_av_enemy2"], 4);
    EXPECT_TRUE(s.vars().listItemsCoins.empty());
    EXPECT_FALSE(coin->parent());
    EXPECT_FALSE(visible("continueGameMenu"));
    EXPECT_TRUE(visible("mess_zp"));
    // Closing leads to the page for a new game, whereas leaving from the pause menu leads to the
    // home page.
    EXPECT_EQ(clip("mess_zp")->currentPage(), ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    // The panel already counts the run just ended.
    auto* panel = clip("mess_zp")->child<platform::Clip>("scorePanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->child<platform::TextField>("txt_high_score")->text(), "High score: 800");
    EXPECT_EQ(panel->child<platform::TextField>("txt_played_times")->text(), "Played games: 1");
}

TEST_F(RunFlow, LeavingFromThePauseMenuWritesNoRecord) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    ZPGlobal& g = s.global();
    // Both values would beat the saved records of 0, so any write on the way out would show in the
    // checks below.
    g.traveledMeters = 5000;
    g.playerScore = 9000;
    ZPGameEvents::onClickPauseResumeGame();

    ZPGameEvents::onClickLeaveGame();
    EXPECT_FALSE(g.playerIsPlaying);
    EXPECT_EQ(store()["max_meters"], 0);
    EXPECT_EQ(store()["max_score"], 0);
    EXPECT_TRUE(submissions.empty());
    EXPECT_FALSE(logged(">>>> >>>> >>>> >>>> >>>> CLOSE GAME SESSION"));
    EXPECT_TRUE(visible("mess_zp"));
    EXPECT_EQ(clip("mess_zp")->currentPage(), ZPGlobal::ZP_FRAME_HOME_PAGE);
    EXPECT_FALSE(visible("pauseMenu"));
}

TEST_F(RunFlow, DeactivationPausesOnlyARunInPlay) {
    ASSERT_TRUE(s.ready());
    ZPGameEvents::onApplicationStateDeactivated();
    EXPECT_FALSE(s.global().game_paused) << "nothing to pause on a menu";

    ZPGameEvents::START();
    // The countdown already counts as play, since START sets the playing flag at once, so a
    // deactivation one second in does pause.
    s.ms(1000);
    ZPGameEvents::onApplicationStateDeactivated();
    EXPECT_TRUE(s.global().game_paused);
    EXPECT_TRUE(visible("pauseMenu"));
    EXPECT_FALSE(visible("btnPauseMenu"));

    // Go does not take the pause menu away.
    s.ms(2500);
    EXPECT_TRUE(s.global().game_paused);
    EXPECT_TRUE(visible("pauseMenu"));
    EXPECT_FALSE(visible("btnPauseMenu"));
}

TEST_F(RunFlow, PauseAndResumeToggle) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    // One handler serves both directions. In each state exactly one of the menu and its button is
    // visible.
    for (const bool paused : {true, false}) {
        ZPGameEvents::onClickPauseResumeGame();
        EXPECT_EQ(s.global().game_paused, paused);
        EXPECT_EQ(visible("pauseMenu"), paused);
        EXPECT_EQ(visible("btnPauseMenu"), !paused);
    }
}

TEST_F(RunFlow, TheSoundButtonTogglesTheSoundAndItsPage) {
    ASSERT_TRUE(s.ready());
    auto pauseMenu = clip("pauseMenu");
    auto* button = pauseMenu->child<platform::Clip>("btnPauseMenuToggleSound");
    ASSERT_TRUE(button);
    ASSERT_TRUE(s.global().isApplicationSoundEnabled());
    // The sound starts enabled, so the first click gives volume 0 and page 2, and the second
    // returns to volume 1 and page 1.
    for (const auto& [enabledAfter, page] : {std::pair{false, 2}, std::pair{true, 1}}) {
        ZPGameEvents::onClickToggleSound();
        EXPECT_EQ(s.global().isApplicationSoundEnabled(), enabledAfter);
        EXPECT_EQ(store()["volume"], enabledAfter ? 1 : 0);
        EXPECT_EQ(button->currentPage(), page);
    }
}

TEST_F(RunFlow, AThemeChangeRestartsTheMusicWithTheNewTheme) {
    ASSERT_TRUE(s.ready());
    ZPThemeManager& theme = ZPThemeManager::getInstance();
    ASSERT_TRUE(theme.setThemeIndex(ZPThemeManager::ZP_THEME_SPACE));
    // The theme is already switched and the recorder emptied before the handler runs, so what is
    // recorded next comes from the handler.
    loadSounds();
    playbacks();

    ZPGameEvents::onThemeChanged();
    const auto sounds = playbacks();
    ASSERT_FALSE(sounds.empty());
    // The last sound is compared, so others may be played before the music. The assertion above
    // keeps this from reading an empty list.
    EXPECT_EQ(sounds.back().name, theme.getBackgroundThemeSound());
    EXPECT_EQ(sounds.back().volume, 0.14);
}

}  // namespace
