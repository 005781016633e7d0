/*
 * Drives the game's interface on the real stage and checks what the player would see: info text,
 * countdown, popups, menus, controller, item counters, stacking order and run controls. The
 * fixture installs the interface hooks, finds the shared clips and then moves time by hand, so
 * tweens and reloads are checked just before and just after the moment they should end. Taps on
 * fingers and buttons are dispatched straight to their clips, while the run control cases go
 * through the stage's touch router. Stored counts, the selected weapon and global state are set
 * first, then the matching ZPGameUI call is made and the clips are read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/ZPGameUI.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/events/TouchEvent.h"
#include "support/RunStage.h"
#include "utility/ZPGoogleAnalytics.h"

namespace {

using Items = ZPConsumableItemsManager;
using platform::Clip;
using platform::DisplayObject;

// The scale an earlier hide leaves the info text at.
constexpr double kShrunkForTest = 0.05;

// The real stage with the top bar's hooks in place, the stored item counts created, and the
// tweener's clock started by one frame so animations count from a known moment.
class GameUI : public testing::Test {
protected:
    // The two lookups can give null, and a constructor cannot use ASSERT macros, so the tests that
    // use the controller or the info text assert them first.
    GameUI() {
        EXPECT_TRUE(stage.ready());
        ZPGameUI::installHooks();
        items().getCountItemsLives(true);
        controller = stage.child<ZPFingerprint>("gameFingerprint");
        info = stage.child<ZPBmpFontTextField>("info_zp");
        stage.frames(1);
    }

    static Items& items() { return Items::getInstance(); }
    // Advances by a span and not to a moment; callers that think in absolute times must pass the
    // difference.
    void seconds(double s) { stage.ms(s * 1000); }
    std::shared_ptr<Clip> root() { return stage.runtime().stage().root(); }
    // A missing field gives a readable marker, so the comparison fails with a message instead of
    // dereferencing null.
    std::string text(const char* field) {
        const auto found = stage.child<ZPBmpFontTextField>(field);
        return found ? found->text() : "<missing>";
    }
    // The event goes directly to the finger's clip without a hit test, so the coordinates of the
    // tap do not matter.
    void tapFinger(int index) {
        platform::TouchEvent tap(platform::TouchEvent::TOUCH_TAP, true, 0, true, {0, 0});
        controller->child<Clip>("finger" + std::to_string(index))->dispatchEvent(tap);
    }
    // The last child of the root clip is drawn on top of its siblings.
    bool onTop(const char* name) {
        return root()->getChildAt(root()->numChildren() - 1)->name() == name;
    }
    // Names from the bottom of the stack to the top.
    std::vector<std::string> childNames() {
        std::vector<std::string> names;
        for (const auto& child : root()->children()) names.push_back(child->name());
        return names;
    }

    // Declared first and so destroyed last, after the two pointers into its content are released.
    RunStage stage;
    std::shared_ptr<ZPFingerprint> controller;
    std::shared_ptr<ZPBmpFontTextField> info;
};

// --- Info text and countdown ---

struct CountdownMoment {
    // Measured from the start of the countdown, not from the previous moment.
    double atSeconds;
    const char* text;
    bool visible;
    // Whether the completion callback has run by this moment.
    bool completed;
};

void PrintTo(const CountdownMoment& m, std::ostream* out) {
    *out << m.atSeconds << " s";
}

// The digits last one second each. The callback belongs to the moment "Go!!" appears, not to the
// moment it disappears, so the run can begin while the text is still on screen.
TEST_F(GameUI, CountdownCountsThreeTwoOneThenCompletesAsGoGrowsAndHidesItASecondLater) {
    ASSERT_TRUE(info);
    int completions = 0;
    ZPGameUI::showCountDownToStart([&] { ++completions; });
    EXPECT_EQ(info->text(), "3");
    EXPECT_TRUE(info->visible());

    // The moments come in pairs around the changes: 2.99 and 3.01 enclose the callback at 3 s,
    // 3.97 and 4.02 enclose the hiding at 4 s. They must stay in ascending order, because the loop
    // advances by their differences.
    const std::vector<CountdownMoment> moments = {
        {0.25, "3", true, false},   {0.75, "3", true, false},    {1.25, "2", true, false},
        {2.25, "1", true, false},   {2.99, "1", true, false},    {3.01, "Go!!", true, true},
        {3.97, "Go!!", true, true}, {4.02, "Go!!", false, true},
    };
    double now = 0;
    for (const CountdownMoment& m : moments) {
        // For the second moment this is 0.75 - 0.25, so half a second.
        seconds(m.atSeconds - now);
        now = m.atSeconds;
        SCOPED_TRACE(testing::PrintToString(m));
        EXPECT_EQ(info->text(), m.text);
        EXPECT_EQ(info->visible(), m.visible);
        EXPECT_EQ(completions, m.completed ? 1 : 0);
        // "Go!!" is still growing when the run may begin.
        if (m.atSeconds == 3.01) {
            // About 10 ms into its growth the text is still below half size.
            EXPECT_LT(info->scaleX(), 0.5);
        }
    }
    // Two more seconds would reveal a callback that repeats.
    seconds(2);
    EXPECT_EQ(completions, 1);
}

// The checks fall at 0.5, 0.99, 1.29 and 1.54 s after the call: half grown, nearly full,
// shrinking, and just past the end at 1.5 s.
TEST_F(GameUI, InfoGrowsForASecondThenShrinksForHalfASecondAndThenCallsBack) {
    ASSERT_TRUE(info);
    // Starts from a known small scale, so that growth can be measured against it.
    info->setScale(kShrunkForTest);
    int finished = 0;
    ZPGameUI::show_info("Game over", [&] { ++finished; });
    EXPECT_EQ(info->text(), "Game over");
    EXPECT_TRUE(info->visible());
    EXPECT_TRUE(onTop("info_zp"));

    seconds(0.5);
    const double growing = info->scaleX();
    EXPECT_GT(growing, kShrunkForTest);
    seconds(0.49);
    EXPECT_GT(info->scaleX(), 0.9);
    EXPECT_EQ(finished, 0);
    // At 1.29 s the text is shrinking but still visible, and the callback has to wait for the end
    // of the shrinking.
    seconds(0.3);
    EXPECT_LT(info->scaleX(), 1);
    EXPECT_TRUE(info->visible());
    EXPECT_EQ(finished, 0);
    seconds(0.25);
    EXPECT_FALSE(info->visible());
    // The text is left at the small scale, which is where a following info starts to grow from.
    EXPECT_NEAR(info->scaleX(), 0.05, 1e-9);
    EXPECT_EQ(finished, 1);
}

// What takes info_zp over while an info is showing.
enum class Successor { Info, Countdown };

class InfoTakenOver : public GameUI, public testing::WithParamInterface<Successor> {};

// The info text is shared, so a new user of it has to cancel the running animation together with
// its callback. Otherwise the first callback would fire in the middle of the second text.
TEST_P(InfoTakenOver, TheFirstInfosCallbackNeverRuns) {
    ASSERT_TRUE(info);
    int first = 0, second = 0;
    ZPGameUI::show_info("Level up", [&] { ++first; });
    seconds(1.2);  // the first info is shrinking
    if (GetParam() == Successor::Info) {
        ZPGameUI::show_info("Game over", [&] { ++second; });
    } else {
        ZPGameUI::showCountDownToStart([&] { ++second; });
    }
    // Longer than either successor needs, 1.5 s for an info and 4 s for a countdown, so a late
    // first callback would have shown up too.
    seconds(6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(info->visible());
}

INSTANTIATE_TEST_SUITE_P(GameUI, InfoTakenOver,
                         testing::Values(Successor::Info, Successor::Countdown));

// --- Gift popup ---

TEST_F(GameUI, GiftPopupCallsBackWithTrueBeforeItsFadeAndWithFalseWhenClosed) {
    const auto popup = stage.child<Clip>("treasureChestGiftPopup");
    ASSERT_TRUE(popup);
    // Collects the arguments in call order, so that one list shows both how often the callback ran
    // and with what.
    std::vector<bool> calls;
    // Stays empty until the callback runs, which keeps "never called" apart from an alpha of 0.
    std::optional<double> alphaAtCallback;
    ZPGameUI::showTreasureChestGiftPopup(true, true, [&](bool shown) {
        calls.push_back(shown);
        alphaAtCallback = popup->alpha();
    });
    // No time has passed since the call, so the callback ran inside it, before the fade had raised
    // the alpha.
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(alphaAtCallback, 0.0);
    EXPECT_TRUE(popup->visible());
    EXPECT_TRUE(onTop("treasureChestGiftPopup"));
    seconds(0.51);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);

    int again = 0;
    // Asking for a popup that is already up does not call the new callback. The first one also
    // stays in place, as the close below shows by adding to its list.
    ZPGameUI::showTreasureChestGiftPopup(true, true, [&](bool) { ++again; });
    EXPECT_EQ(again, 0);

    auto* close = popup->getChildByName("btnClosePopup");
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->mouseEnabled());
    platform::TouchEvent click(platform::TouchEvent::CLICK, true, 0, true, {0, 0});
    // Closing through the button reports false at once, while the popup itself needs its fade out
    // before it is hidden.
    close->dispatchEvent(click);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // The button stops taking input as soon as it is used, although the popup stays visible during
    // the fade.
    EXPECT_FALSE(close->mouseEnabled());
    EXPECT_TRUE(popup->visible());
    seconds(0.51);
    EXPECT_FALSE(popup->visible());
}

// Showing without a fade must set the alpha to 1 itself. After an earlier fade out the popup could
// otherwise be visible by its flag and still transparent, which is why both values are checked.
TEST_F(GameUI, GiftPopupShownAtOnceAfterAFadeOutCanBeSeen) {
    const auto popup = stage.child<Clip>("treasureChestGiftPopup");
    ASSERT_TRUE(popup);
    ZPGameUI::showTreasureChestGiftPopup(true, true);
    // Long enough for the fade of about half a second to finish before the next call.
    seconds(0.6);
    ZPGameUI::showTreasureChestGiftPopup(false, true);
    seconds(0.6);
    ASSERT_FALSE(popup->visible());
    ZPGameUI::showTreasureChestGiftPopup(true, false);
    EXPECT_TRUE(popup->visible());
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    ZPGameUI::showTreasureChestGiftPopup(false, false);
    EXPECT_FALSE(popup->visible());
}

// --- Pause menu, continue overlay, loading ---

TEST_F(GameUI, PausingThreeSecondsIntoAMagnetReloadForAMinuteLeavesSevenSeconds) {
    // The reload lasts 10 s of unpaused time. Three seconds pass before the pause, the minute
    // under the menu does not count, and 6.9 s more make 9.9, so the power is still on; another
    // 0.2 s pass the end.
    ASSERT_TRUE(controller);
    ZPGameUI::enableFingerprint(true);
    // The finger must have a stored count and be enabled before the tap can start its reload.
    ZPGameUI::updateAllCountItems(true);
    ASSERT_TRUE(controller->isFingerEnabled1());
    tapFinger(1);
    ASSERT_TRUE(controller->isReloadingFinger1());
    ASSERT_TRUE(ZPGamePowers::getInstance().heroPowerMagnetEffect);

    seconds(3);
    ZPGameUI::showPauseMenu(true);
    EXPECT_TRUE(stage.child("pauseMenu")->visible());
    EXPECT_TRUE(onTop("pauseMenu"));
    seconds(60);
    EXPECT_TRUE(controller->isReloadingFinger1());
    ZPGameUI::showPauseMenu(false);
    EXPECT_FALSE(stage.child("pauseMenu")->visible());

    seconds(6.9);
    EXPECT_TRUE(controller->isReloadingFinger1());
    // The magnet's flag lasts as long as the finger's reload, so both have to survive the pause
    // together.
    EXPECT_TRUE(ZPGamePowers::getInstance().heroPowerMagnetEffect);
    seconds(0.2);
    EXPECT_FALSE(controller->isReloadingFinger1());
    EXPECT_FALSE(ZPGamePowers::getInstance().heroPowerMagnetEffect);
}

class ContinueOverlay : public GameUI, public testing::WithParamInterface<int> {};

TEST_P(ContinueOverlay, ShowsTheStoredLivesAndItsDimmingTakesNoTouches) {
    ASSERT_TRUE(items().setCountItemsLives(GetParam()));
    const auto menu = stage.child<Clip>("continueGameMenu");
    ASSERT_TRUE(menu);
    // A placeholder that no stored count produces, so the label is right only if the call writes
    // it.
    menu->child<platform::TextField>("lblLifeLeft")->setText("?");
    ZPGameUI::showContinueWithLifeMenu(true);
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(menu->child<platform::TextField>("lblLifeLeft")->text(), std::to_string(GetParam()));
    // The dimming rectangle covers the scene and would take the touches if it accepted the mouse.
    EXPECT_FALSE(menu->getChildByName("overlay_rect")->mouseEnabled());
    ZPGameUI::showContinueWithLifeMenu(false);
    EXPECT_FALSE(menu->visible());
}

INSTANTIATE_TEST_SUITE_P(GameUI, ContinueOverlay, testing::Values(0, 1, 12));

struct LoadingCase {
    bool show;
    bool modal;
};

class GenericLoading : public GameUI, public testing::WithParamInterface<LoadingCase> {};

TEST_P(GenericLoading, DimsOnlyWhenShownModal) {
    // Copies both fields of the case into local names.
    const auto [show, modal] = GetParam();
    const auto loading = stage.child<Clip>("overallLoading");
    ASSERT_TRUE(loading);
    // Starts from the opposite visibility, so the call has to change it for the check to pass.
    loading->setVisible(!show);
    ZPGameUI::showGenericLoading(show, modal);
    EXPECT_EQ(loading->visible(), show);
    // The overlay is not left on when loading is hidden, even if modal was passed; the third case
    // covers this.
    EXPECT_EQ(loading->getChildByName("zpOverlay")->visible(), show && modal);
    if (show) {
        EXPECT_TRUE(onTop("overallLoading"));
    }
}

INSTANTIATE_TEST_SUITE_P(GameUI, GenericLoading,
                         testing::Values(LoadingCase{true, true}, LoadingCase{true, false},
                                         LoadingCase{false, true}));

// --- Controller ---

TEST_F(GameUI, MirroringToTheLeftTwiceMovesNothingTheSecondTime) {
    ASSERT_TRUE(controller);
    ZPGameUI::setFingerprintPosition(false);
    EXPECT_DOUBLE_EQ(controller->scaleX(), -1);
    EXPECT_DOUBLE_EQ(controller->x(), ZPFingerprint::POSITION_X_ON_LEFT);
    // An arbitrary place that differs from both stored positions. A second call for the same side
    // must leave it alone, and a call for the other side must overwrite it.
    controller->setX(300);
    ZPGameUI::setFingerprintPosition(false);
    EXPECT_DOUBLE_EQ(controller->x(), 300);
    ZPGameUI::setFingerprintPosition(true);
    EXPECT_DOUBLE_EQ(controller->scaleX(), 1);
    EXPECT_DOUBLE_EQ(controller->x(), ZPFingerprint::POSITION_X_ON_RIGHT);
}

TEST_F(GameUI, ShowingTheControllerStandsItOnTheStoredSide) {
    ASSERT_TRUE(controller);
    // False stands for the left side, which shows as a horizontal scale of -1.
    stage.global().changeFingerprintGameControllerPositionState(false);
    ZPGameUI::showGameFingerprint(true);
    EXPECT_TRUE(controller->visible());
    EXPECT_DOUBLE_EQ(controller->scaleX(), -1);
    stage.global().changeFingerprintGameControllerPositionState(true);
    // The stored side is applied when hiding too, so the scale returns to 1 although the
    // controller is invisible.
    ZPGameUI::showGameFingerprint(false);
    EXPECT_FALSE(controller->visible());
    EXPECT_DOUBLE_EQ(controller->scaleX(), 1);
}

TEST_F(GameUI, DisablingTheControllerDropsItsReloadsAndHandlers) {
    ASSERT_TRUE(controller);
    ZPGameUI::enableFingerprint(true);
    ZPGameUI::updateAllCountItems(true);
    tapFinger(1);
    ASSERT_TRUE(controller->isReloadingFinger1());
    // Disabling has to cancel the running reload as well as clear the callbacks. A reload that
    // went on would end with no handler to finish it.
    ZPGameUI::enableFingerprint(false);
    EXPECT_FALSE(controller->isReloadingFinger1());
    EXPECT_FALSE(controller->isFingerEnabled1());
    EXPECT_FALSE(controller->onClickFinger1);
    EXPECT_FALSE(controller->onReloadCompletedFinger1);
}

// --- Counters ---

struct BulletCase {
    int bullets;
    // Counted from zero, so index 0 goes with the image Weapon1_fingerprint.
    int selectedWeapon;
    int weaponAfter;
    // Follows the bullet count alone: false only in the row with no bullets.
    bool fingerEnabled;
    // Class name of the single clip expected inside the finger's image container.
    const char* image;
};

void PrintTo(const BulletCase& c, std::ostream* out) {
    *out << c.bullets << " bullets, weapon " << c.selectedWeapon;
}

class BulletCounter : public GameUI, public testing::WithParamInterface<BulletCase> {};

TEST_P(BulletCounter, DecidesWeaponAndFingerFromTheCount) {
    const BulletCase& c = GetParam();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(items().setCountItemsBullet(c.bullets));
    // The count and the weapon are stored before the update, which reads both and may change the
    // weapon.
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(c.selectedWeapon));
    ZPGameUI::updateCountItemsBullets(true);

    EXPECT_EQ(text("txt_bullets"), std::to_string(c.bullets));
    EXPECT_EQ(ZPWeaponManager::getCurrentWeaponIndex(), c.weaponAfter);
    EXPECT_EQ(controller->isFingerEnabled0(), c.fingerEnabled);
    auto* holder = controller->child<Clip>("finger0")->child<platform::DisplayObjectContainer>(
        "zp_custom_img_container");
    ASSERT_TRUE(holder);
    // Exactly one child shows that the new image replaces the old one and is not stacked on it.
    ASSERT_EQ(holder->numChildren(), 1);
    EXPECT_EQ(holder->getChildAt(0)->className(), c.image);
}

// Too few bullets for the selected weapon fall back to index 0: 2 bullets with index 2, or 1
// bullet with index 1. Enough bullets keep it, as 3 do for index 2. With no bullets the weapon is
// kept, but the finger is disabled and shows its disabled image.
INSTANTIATE_TEST_SUITE_P(GameUI, BulletCounter,
                         testing::Values(BulletCase{2, 2, 0, true, "Weapon1_fingerprint"},
                                         BulletCase{1, 1, 0, true, "Weapon1_fingerprint"},
                                         BulletCase{5, 1, 1, true, "Weapon2_fingerprint"},
                                         BulletCase{3, 2, 2, true, "Weapon3_fingerprint"},
                                         BulletCase{0, 2, 2, false,
                                                    "Weapon3_fingerprint_disabled"}));

TEST_F(GameUI, PowerFingersFollowTheirCountsButAReloadingOneIsLeftAlone) {
    ASSERT_TRUE(controller);
    ZPGameUI::enableFingerprint(true);
    ZPGameUI::updateAllCountItems(true);
    tapFinger(1);  // spends the magnets down to 2 and reloads
    ASSERT_TRUE(controller->isReloadingFinger1());
    // A count of zero disables fingers 2 and 4 below, while finger 1 is spared because its reload
    // is still running. Its text still drops to 0.
    ASSERT_TRUE(items().setCountItemsMagnet(0));
    ASSERT_TRUE(items().setCountItemsCharge(0));
    ASSERT_TRUE(items().setCountItemsGodmode(4));
    ASSERT_TRUE(items().setCountItemsCoinsGenerator(0));
    ASSERT_TRUE(items().setCountItemsLives(6));
    ZPGameUI::updateAllCountItems(true);

    EXPECT_EQ(text("txt_lives"), "6");
    EXPECT_EQ(text("txt_magnets"), "0");
    EXPECT_EQ(text("txt_charges"), "0");
    EXPECT_EQ(text("txt_godmodes"), "4");
    EXPECT_EQ(text("txt_coin_generators"), "0");
    EXPECT_TRUE(controller->isFingerEnabled1());  // still reloading
    EXPECT_FALSE(controller->isFingerEnabled2());
    EXPECT_TRUE(controller->isFingerEnabled3());
    EXPECT_FALSE(controller->isFingerEnabled4());
}

TEST_F(GameUI, TheItemRulesRefreshTheTopBarThroughTheHooks) {
    ASSERT_TRUE(controller);
    ZPGameUI::enableFingerprint(true);
    ZPGameUI::updateAllCountItems(true);
    // The stored counts start at three charges, so one use leaves two.
    ASSERT_EQ(text("txt_charges"), "3");
    // No update call follows the tap, so the text can change only through the installed hooks.
    tapFinger(2);
    EXPECT_EQ(text("txt_charges"), "2");

    // Setting the score does not redraw it; the hook does. The hook is asserted before the call
    // because an empty one cannot be called.
    stage.global().playerScore = 1234;
    ASSERT_TRUE(ZPGameUtils::hooks().refreshDisplayedScore);
    ZPGameUtils::hooks().refreshDisplayedScore();
    EXPECT_EQ(text("txt_score"), "1234");
}

// --- Stacking order ---

class StackingOrder : public GameUI, public testing::WithParamInterface<bool> {};

TEST_P(StackingOrder, SceneryAtTheBottomAndTheControlsOnTop) {
    const bool clouds = GetParam();
    // The theme decides whether clouds are shown, and that changes the expected order.
    ASSERT_TRUE(ZPThemeManager::getInstance().setThemeIndex(
        clouds ? ZPThemeManager::ZP_THEME_DEFAULT : ZPThemeManager::ZP_THEME_SEA));
    ASSERT_EQ(ZPThemeManager::getInstance().showClouds(), clouds);
    // A freshly spawned item lands on top of everything.
    auto coin = std::make_shared<Clip>();
    coin->setName("spawned_coin");
    root()->addChild(coin);
    // Taken before the reordering, since the clips without a fixed place must keep their order
    // relative to each other.
    const std::vector<std::string> before = childNames();

    ZPGameUI::updateZindexScene();

    std::vector<std::string> bottom = {"zp_fixed_bg", "land_bg2_part2", "land_bg2_part1",
                                       "land_bg1_part2", "land_bg1_part1"};
    // With clouds on, these two get a fixed place right above the land. Without them they count as
    // ordinary clips and are not moved to the bottom.
    if (clouds) bottom.insert(bottom.end(), {"c5", "c3"});
    const std::vector<std::string> top = {"hero",
                                          "over_zp",
                                          "btnPauseMenu",
                                          "continueGameMenu",
                                          "gameFingerprint",
                                          "external_window_border"};
    // The expected stack is the fixed bottom, then the remaining clips in their earlier order,
    // then the fixed top.
    std::vector<std::string> expected = bottom;
    for (const std::string& name : before) {
        if (std::find(bottom.begin(), bottom.end(), name) == bottom.end() &&
            std::find(top.begin(), top.end(), name) == top.end()) {
            expected.push_back(name);
        }
    }
    expected.insert(expected.end(), top.begin(), top.end());
    EXPECT_EQ(childNames(), expected);
    // The item added last ends right below the first of the six top names, so the hero is drawn
    // over it.
    EXPECT_EQ(expected[expected.size() - top.size() - 1], "spawned_coin");
}

INSTANTIATE_TEST_SUITE_P(GameUI, StackingOrder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "WithClouds" : "WithoutClouds";
                         });

// Each drift is expected in the range from 0.1 up to but not including 1.1, so none of them stands
// still.
TEST_F(GameUI, CloudDriftsAreFreshFractionsAboveATenth) {
    ZPGameUI::generateCloudsEntropy();
    ZPGameVars& vars = stage.vars();
    const std::vector<double> first = {vars.t1, vars.t2, vars.t3, vars.t4, vars.t5};
    for (double drift : first) {
        EXPECT_GE(drift, 0.1);
        EXPECT_LT(drift, 1.1);
    }
    ZPGameUI::generateCloudsEntropy();
    // Compares all five drifts as a whole; one value that happens to repeat does not fail the
    // check.
    EXPECT_NE(first, (std::vector<double>{vars.t1, vars.t2, vars.t3, vars.t4, vars.t5}));
}

// --- Run controls ---

class RunControls : public GameUI {
protected:
    // Creates the three spawn timers that a run start switches on and a stop switches off. The
    // case about a first run clears them again.
    RunControls() {
        for (auto* timer : {&stage.vars().timerCreateCoin, &stage.vars().timerCreateEnemy1,
                            &stage.vars().timerCreateEnemy2}) {
            *timer = stage.runtime().timers().create(1000);
        }
        layer = stage.child("over_zp");
        menu = ZPGameUtils::zpGameMenu();
    }
    // Looks for a frame listener of any kind on the root clip, not for one particular callback.
    bool frameCallbackOn() { return root()->hasEventListener(platform::Event::ENTER_FRAME); }
    std::vector<bool> timersRunning() {
        return {stage.vars().timerCreateCoin->running(), stage.vars().timerCreateEnemy1->running(),
                stage.vars().timerCreateEnemy2->running()};
    }
    // What a finger landing mid-playfield would touch.
    DisplayObject* touchedAtPlayfield() {
        // Returns a plain pointer for identity checks only; the stage goes on owning the object.
        return stage.runtime().stage().touches().targetAt({400, 300}).get();
    }

    std::shared_ptr<DisplayObject> layer;
    std::shared_ptr<Clip> menu;
};

TEST_F(RunControls, StartingTurnsOnTheFrameTheTouchLayerTheHudAndTheTimers) {
    ASSERT_TRUE(layer && menu);
    ZPGameUI::start_controls();
    EXPECT_TRUE(frameCallbackOn());
    EXPECT_TRUE(layer->visible());
    EXPECT_TRUE(layer->mouseEnabled());
    EXPECT_TRUE(stage.child("hero")->visible());
    // The layer has to be the touch target even though the menu clip is also on the stage.
    EXPECT_EQ(touchedAtPlayfield(), layer.get()) << "the menu must let touches through";
    EXPECT_TRUE(stage.child("btnPauseMenu")->visible());
    EXPECT_FALSE(stage.child("pauseMenu")->visible());
    EXPECT_TRUE(controller->visible());
    EXPECT_TRUE(stage.child("txt_coin_generators")->visible());
    EXPECT_TRUE(stage.child("ui_cup_symbol")->visible());
    EXPECT_EQ(timersRunning(), std::vector<bool>(3, true));
}

TEST_F(RunControls, StoppingAfterTwoStartsLeavesNothingAttached) {
    ASSERT_TRUE(layer && menu);
    ZPGameUI::start_controls();
    // Starting twice must not attach a second set of listeners, because a single stop would then
    // leave one behind.
    ZPGameUI::start_controls();
    ZPGameUI::stop_controls();
    EXPECT_FALSE(frameCallbackOn());
    for (const char* type : {platform::TouchEvent::TOUCH_BEGIN, platform::TouchEvent::TOUCH_OVER,
                             platform::TouchEvent::TOUCH_END, platform::TouchEvent::TOUCH_OUT}) {
        EXPECT_FALSE(layer->hasEventListener(type)) << type;
    }
    EXPECT_FALSE(layer->visible());
    EXPECT_FALSE(layer->mouseEnabled());
    EXPECT_FALSE(stage.child("hero")->visible());
    // The menu gets its input back, for itself and for its children, once the touch layer is off.
    EXPECT_TRUE(menu->mouseEnabled());
    EXPECT_TRUE(menu->mouseChildren());
    EXPECT_EQ(timersRunning(), std::vector<bool>(3, false));
    // The caller decides about the pause button and the controller.
    EXPECT_TRUE(stage.child("btnPauseMenu")->visible());
    EXPECT_TRUE(controller->visible());
}

TEST_F(RunControls, ATouchOnTheLayerHoldsTheHeroUpUntilItLifts) {
    ASSERT_TRUE(layer && menu);
    // Hidden so that it cannot be the target of the touches at (400, 300).
    menu->setVisible(false);
    ZPGameUI::start_controls();
    platform::TouchRouter& touches = stage.runtime().stage().touches();
    touches.touchBegin(0, {400, 300}, true);
    EXPECT_TRUE(stage.vars().mouse_down);
    touches.touchEnd(0, {400, 300}, true);
    EXPECT_FALSE(stage.vars().mouse_down);
    // After a stop and a new start the layer must react again, so the listeners have to be
    // attached anew.
    ZPGameUI::stop_controls();
    ZPGameUI::start_controls();
    touches.touchBegin(0, {400, 300}, true);
    EXPECT_TRUE(stage.vars().mouse_down);
}

TEST_F(RunControls, StartsWithoutTimersBeforeTheFirstRun) {
    // Before a first run the timer pointers are null, and both starting and stopping have to pass
    // over them.
    stage.vars().timerCreateCoin.reset();
    stage.vars().timerCreateEnemy1.reset();
    stage.vars().timerCreateEnemy2.reset();
    ZPGameUI::start_controls();
    EXPECT_TRUE(frameCallbackOn());
    ZPGameUI::stop_controls();
    EXPECT_FALSE(frameCallbackOn());
}

struct PauseAtGo {
    // State of the run when the controls start, set before the menu is shown or hidden.
    bool paused;
    bool pauseMenuShown;
    bool pauseMenuAfter;
};

void PrintTo(const PauseAtGo& c, std::ostream* out) {
    *out << (c.paused ? "paused" : "running") << (c.pauseMenuShown ? ", menu up" : "");
}

class PauseMenuAtGo : public RunControls, public testing::WithParamInterface<PauseAtGo> {};

TEST_P(PauseMenuAtGo, OnlyAPausedRunKeepsItsPauseMenu) {
    const PauseAtGo& c = GetParam();
    stage.global().game_paused = c.paused;
    ZPGameUI::showPauseMenu(c.pauseMenuShown);
    ZPGameUI::start_controls();
    EXPECT_EQ(stage.child("pauseMenu")->visible(), c.pauseMenuAfter);
    // The pause button is visible exactly when the pause menu is not.
    EXPECT_EQ(stage.child("btnPauseMenu")->visible(), !c.pauseMenuAfter);
    EXPECT_TRUE(frameCallbackOn());
}

// The menu survives only when the run is paused and the menu was already up. A running game loses
// it, and a paused one without the menu does not get it.
INSTANTIATE_TEST_SUITE_P(GameUI, PauseMenuAtGo,
                         testing::Values(PauseAtGo{true, true, true}, PauseAtGo{false, true, false},
                                         PauseAtGo{true, false, false}));

TEST_F(RunControls, HidingEverythingLeavesNoInterfaceUp) {
    ZPGameUI::start_controls();
    ZPGameUI::showContinueWithLifeMenu(true);
    // No time passes after this call, so the popup is still fading in and the hiding must override
    // the fade at once.
    ZPGameUI::showTreasureChestGiftPopup(true, true);
    ZPGameUI::hideAllUIElements();
    for (const char* name :
         {"btnPauseMenu", "pauseMenu", "gameFingerprint", "ui_cup_symbol", "txt_score",
          "ui_bullets", "txt_bullets", "continueGameMenu", "treasureChestGiftPopup"}) {
        EXPECT_FALSE(stage.child(name)->visible()) << name;
    }
}

}  // namespace
