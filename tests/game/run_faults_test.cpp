/*
 * Plays short scenes of a run on a stage with a simulated clock and checks what is on screen, in
 * which order, and what takes touches. The fixture starts the game once, and its helpers move it
 * past the countdown or past a death to the continue overlay. Tests then call the same static
 * event handlers the game uses and read the result from the root clip, the shared run variables
 * and the item counts. Since the handlers work on shared state, their order counts: a run has to
 * start before it can die, pause or be left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPWeaponManager.h"
#include "platform/geom/Rect.h"
#include "support/RunPictures.h"
#include "support/RunStage.h"

namespace {

using platform::Clip;
using platform::DisplayObject;
using Items = ZPConsumableItemsManager;

// The game after start-up, for a player who owns the first-time items.
class RunFaults : public testing::Test {
protected:
    RunFaults() {
        EXPECT_TRUE(s.ready());
        Items::getInstance().getCountItemsLives(true);
        s.initGame();
    }

    std::shared_ptr<Clip> root() { return s.runtime().stage().root(); }
    DisplayObject* onRoot(const std::string& name) { return root()->getChildByName(name); }
    int indexOnRoot(const DisplayObject* child) { return root()->getChildIndex(child); }
    // A run past its countdown.
    void startAndPlay() {
        ZPGameEvents::START();
        // Go falls a little after 3 s at most, so 3100 ms leaves the controls on.
        s.ms(3100);
    }
    // Dead, with the continue overlay up.
    void dieAndWait() {
        ZPGameEvents::GAME_OVER();
        s.ms(1600);
    }

    RunStage s{RunStage::Fonts::Content};
};

// Each countdown plays over the hero, which waits at its start height.
TEST_F(RunFaults, TheHeroShowsDuringTheCountdownOfAStartAndOfAContinue) {
    ASSERT_TRUE(s.ready());
    auto hero = s.child("hero");
    ZPGameEvents::START();
    s.ms(300);
    EXPECT_TRUE(hero->visible()) << "countdown of a start";
    EXPECT_FALSE(hero->mouseEnabled()) << "its controls wait for Go";
    // With the 300 ms above this makes 3100 ms, so the death below happens in play and not in the
    // countdown.
    s.ms(2800);

    dieAndWait();
    EXPECT_FALSE(hero->visible()) << "dead";
    ZPGameEvents::onClickContinuePlayingUsingLife();
    s.ms(300);
    EXPECT_TRUE(hero->visible()) << "countdown of a continue";
    EXPECT_EQ(hero->y(), ZPGameVars::startingHeroY);
}

TEST_F(RunFaults, AShotReordersTheSceneSoTheControllerAndTheFrameStayOnTop) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    ASSERT_TRUE(ZPWeaponManager::shootBullet());
    const auto& bullets = s.vars().listItemsShootedBullets;
    ASSERT_EQ(bullets.size(), 1u);
    // A higher child index is drawn later and so lies on top; the bullet has to stay below each of
    // the clips named in the loop.
    const int bullet = indexOnRoot(bullets.back().get());
    const int last = root()->numChildren() - 1;
    EXPECT_EQ(indexOnRoot(onRoot("external_window_border")), last);
    EXPECT_EQ(indexOnRoot(onRoot("gameFingerprint")), last - 1);
    for (const char* above : {"hero", "over_zp", "btnPauseMenu", "continueGameMenu"}) {
        EXPECT_LT(bullet, indexOnRoot(onRoot(above))) << above;
    }
}

TEST_F(RunFaults, LeavingARunRemovesTheFlyingIconOfAChestItemAndKeepsTheItem) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    // The old child count is also the index at which an appended child lands, which is how the
    // icon is found below.
    const int childrenBefore = root()->numChildren();
    const int livesBefore = Items::getInstance().getCountItemsLives(true);
    const int bulletsBefore = Items::getInstance().getCountItemsBullets(true);
    ZPGameEvents::generateItemForTreasureChest();
    ASSERT_EQ(root()->numChildren(), childrenBefore + 1);
    // A weak pointer keeps the test from holding the icon alive, so both a destroyed icon and one
    // merely taken off its parent pass the later check.
    std::weak_ptr<DisplayObject> icon = root()->getChildAt(childrenBefore)->shared_from_this();
    s.ms(300);

    ZPGameEvents::onClickPauseResumeGame();
    ZPGameEvents::onClickLeaveGame();
    s.ms(2000);
    EXPECT_FALSE(icon.lock() && icon.lock()->parent()) << "the icon is still on stage";
    Items& items = Items::getInstance();
    // Which item the chest gives is left open, so the gains of all six kinds are summed. Lives and
    // bullets are compared with their earlier counts, the other four with a starting count of 3
    // each, hence 12. A magnet, for example, gives 0 + 0 + 4 + 3 + 3 + 3 - 12 = 1.
    const int gained =
        items.getCountItemsLives(true) - livesBefore + items.getCountItemsBullets(true) -
        bulletsBefore + items.getCountItemsMagnet(true) + items.getCountItemsGodMode(true) +
        items.getCountItemsCharge(true) + items.getCountItemsCoinGenerator(true) - 4 * 3;
    EXPECT_EQ(gained, 1) << "the item stays counted";

    // The next run starts with no icon left over.
    ZPGameEvents::START();
    EXPECT_EQ(root()->numChildren(), childrenBefore);
}

struct CentreText {
    const char* name;
    std::function<void()> show;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the raw bytes of the struct.
void PrintTo(const CentreText& c, std::ostream* os) {
    *os << c.name;
}

// With the real fonts, so the text is as big as the player sees it.
class BigCentreText : public RunFaults, public testing::WithParamInterface<CentreText> {
protected:
    void SetUp() override { requireGameFonts(s.fonts()); }
};

// The text lies over the middle of the playfield, so a touch at its centre has to pass through to
// the steering layer and set the hold flag.
TEST_P(BigCentreText, TakesNoTouchSoAFingerOnItSteers) {
    ASSERT_TRUE(s.ready());
    ZPGameEvents::START();
    s.ms(3050);  // "Go!!" has appeared and the controls are on
    GetParam().show();
    s.ms(100);
    auto info = s.child("info_zp");
    ASSERT_TRUE(info->visible());
    // The bounds are taken in the root's coordinates because the touch is given as a point on the
    // stage.
    const platform::Rect box = info->getBounds(root().get());
    // An empty or tiny box would put the touch beside any real text, and the test would then prove
    // nothing.
    ASSERT_GT(box.width, 100);
    const platform::Point centre{box.x + box.width / 2, box.y + box.height / 2};
    s.runtime().stage().touches().touchBegin(1, centre, true);
    EXPECT_TRUE(s.vars().mouse_down);
    s.runtime().stage().touches().touchEnd(1, centre, true);
    EXPECT_FALSE(s.vars().mouse_down);
}

// The "Go" row shows nothing itself, because the countdown has just put that text up.
INSTANTIATE_TEST_SUITE_P(RunFaults, BigCentreText,
                         testing::Values(CentreText{"Go", [] {}},
                                         CentreText{"LevelUp",
                                                    [] { ZPGameUI::show_info("Level up"); }}),
                         [](const testing::TestParamInfo<CentreText>& p) { return p.param.name; });

TEST_F(RunFaults, LeavingAPausedRunLeavesTheGameUnpaused) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    ZPGameEvents::onClickPauseResumeGame();
    ASSERT_TRUE(s.global().game_paused);
    ZPGameEvents::onClickLeaveGame();
    EXPECT_FALSE(s.global().game_paused);
    EXPECT_FALSE(s.global().playerIsPlaying);
    EXPECT_TRUE(ZPGameUtils::zpGameMenu()->visible());
    EXPECT_FALSE(s.child("pauseMenu")->visible());
}

// The expected look for a number of lives: page 2 without touches for none, page 1 with touches
// otherwise.
struct LivesLeft {
    int lives;
    int page;
    bool touchable;
};

void PrintTo(const LivesLeft& c, std::ostream* os) {
    *os << c.lives << " lives";
}

class ContinueButton : public RunFaults, public testing::WithParamInterface<LivesLeft> {};

TEST_P(ContinueButton, LooksDisabledAndTakesNoTouchWithNoLifeLeft) {
    const LivesLeft& c = GetParam();
    ASSERT_TRUE(s.ready());
    startAndPlay();
    // The count is set before the death, so the overlay already finds the row's value when it is
    // prepared.
    ASSERT_TRUE(Items::getInstance().setCountItemsLives(c.lives));
    dieAndWait();
    const auto overlay = s.child<Clip>("continueGameMenu");
    ASSERT_TRUE(overlay->visible());
    auto* button = overlay->child<Clip>("btnContinueUsingLife");
    EXPECT_EQ(button->currentPage(), c.page);
    EXPECT_EQ(button->mouseEnabled(), c.touchable);
}

INSTANTIATE_TEST_SUITE_P(RunFaults, ContinueButton,
                         testing::Values(LivesLeft{0, 2, false}, LivesLeft{1, 1, true},
                                         LivesLeft{3, 1, true}));

// The first death leaves the button on its disabled page and deaf to touches. The second one, now
// with a life, has to undo both, since the same clip serves every death.
TEST_F(RunFaults, AfterARunWithoutLivesTheNextDeathWithALifeOffersTheContinueAgain) {
    ASSERT_TRUE(s.ready());
    startAndPlay();
    ASSERT_TRUE(Items::getInstance().setCountItemsLives(0));
    dieAndWait();
    ZPGameEvents::CLOSE_GAME_SESSION();
    ASSERT_TRUE(Items::getInstance().setCountItemsLives(1));
    startAndPlay();
    dieAndWait();
    auto* button = s.child<Clip>("continueGameMenu")->child<Clip>("btnContinueUsingLife");
    EXPECT_EQ(button->currentPage(), 1);
    EXPECT_TRUE(button->mouseEnabled());
}

}  // namespace
