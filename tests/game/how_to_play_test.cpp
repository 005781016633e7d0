/*
 * Pages through the how-to-play screens in the initialised game, using taps placed where the
 * arrows are shown. The pager holds the current screen, the arrows are enabled or disabled to
 * match it, and ZPHowToPlayManager holds the play-now button only while that is on the menu.
 * Pressing right at the end brings the button up; going back, closing, leaving or starting a run
 * takes it away. The number of screens has to be set before the page is opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/ZPGameUI.h"
#include "game/ZPHowToPlayManager.h"
#include "support/RunStage.h"
#include "support/StageTaps.h"
#include "widgets/ZPBaseClipButton.h"

namespace {

using platform::Clip;
using platform::DisplayObject;

// The real game, initialised; the pager's art can be given another number of screens.
class HowToPlay : public testing::Test {
protected:
    HowToPlay() {
        EXPECT_TRUE(stage.ready());
        stage.initGame();
        stage.frames(1);
    }

    // Changes a copy and defines it again under the same name, so the definition object already in
    // the library is not altered. Call it before open(), which brings up the pager.
    void withScreens(int count) {
        auto definition = std::make_shared<platform::ClipDefinition>(
            *stage.runtime().library().clipDefinition("HowToPlayPager"));
        definition->pageCount = count;
        stage.runtime().library().defineClip(definition);
    }
    void open() {
        ZPGameUI::showInstruction();
        stage.frames(1);
    }
    std::shared_ptr<Clip> menu() { return ZPGameUtils::zpGameMenu(); }
    Clip* pager() { return menu()->child<Clip>("htp_pager"); }
    ZPBaseClipButton* arrow(const char* name) { return menu()->child<ZPBaseClipButton>(name); }
    ZPBaseClipButton* left() { return arrow("btn_htp_page_left"); }
    ZPBaseClipButton* right() { return arrow("btn_htp_page_right"); }
    // Null means that the manager holds no button. When it does hold one, each call also checks
    // that the button hangs on the menu, so a button kept but not shown fails the test.
    DisplayObject* playNow() {
        DisplayObject* shown = ZPHowToPlayManager::getInstance().bPlayNow.get();
        if (shown) {
            EXPECT_EQ(shown->parent(), menu().get());
        }
        return shown;
    }
    // Goes through the stage's touch handling, unlike an event dispatched to the object itself. A
    // failed ASSERT leaves only this helper; the calling test runs on.
    void tap(const DisplayObject& object) {
        ASSERT_TRUE(tapWhereShown(stage.runtime().stage().touches(), object));
    }
    int logged(const std::string& line) const {
        return static_cast<int>(std::count(stage.lines().begin(), stage.lines().end(), line));
    }

    RunStage stage;
};

TEST_F(HowToPlay, ThreeScreensArePagedToThePlayNowButtonAndBack) {
    withScreens(3);
    open();
    ASSERT_TRUE(pager() && left() && right());
    EXPECT_EQ(pager()->currentPage(), 1);
    EXPECT_FALSE(left()->isEnabled());
    EXPECT_TRUE(right()->isEnabled());
    EXPECT_EQ(playNow(), nullptr);

    tap(*right());
    EXPECT_EQ(pager()->currentPage(), 2);
    EXPECT_TRUE(left()->isEnabled());
    EXPECT_EQ(playNow(), nullptr);
    tap(*right());
    EXPECT_EQ(pager()->currentPage(), 3);
    EXPECT_FALSE(right()->isEnabled());
    ASSERT_NE(playNow(), nullptr);
    // The last child is drawn on top, so nothing else in the menu can cover the button.
    EXPECT_EQ(menu()->getChildIndex(playNow()), menu()->numChildren() - 1);
    EXPECT_DOUBLE_EQ(playNow()->x(), 879);
    EXPECT_DOUBLE_EQ(playNow()->y(), 122.4);

    tap(*left());
    EXPECT_EQ(pager()->currentPage(), 2);
    EXPECT_TRUE(right()->isEnabled());
    EXPECT_EQ(playNow(), nullptr);
    tap(*left());
    EXPECT_EQ(pager()->currentPage(), 1);
    EXPECT_FALSE(left()->isEnabled());
}

TEST_F(HowToPlay, ASingleScreenShowsPlayNowAfterOneRightPress) {
    withScreens(1);
    open();
    ASSERT_TRUE(pager() && left() && right());
    EXPECT_FALSE(left()->isEnabled());
    // The only screen is also the last, yet right stays enabled: the button comes with a right
    // press, not with reaching the last page. That press leaves the pager on 1 and then disables
    // the arrow.
    EXPECT_TRUE(right()->isEnabled());
    EXPECT_EQ(playNow(), nullptr);
    tap(*right());
    EXPECT_EQ(pager()->currentPage(), 1);
    EXPECT_FALSE(right()->isEnabled());
    EXPECT_NE(playNow(), nullptr);
}

TEST_F(HowToPlay, ClosingWithPlayNowShownTakesItAwayAndGoesHome) {
    withScreens(2);
    open();
    tap(*right());
    ASSERT_NE(playNow(), nullptr);
    // A shared copy keeps the button alive after the manager lets go of it, so that its parent can
    // still be asked for.
    const std::shared_ptr<DisplayObject> button = ZPHowToPlayManager::getInstance().bPlayNow;
    tap(*menu()->getChildByName("btn_close_how_to_play"));
    EXPECT_EQ(menu()->currentPage(), 1);
    EXPECT_EQ(button->parent(), nullptr);
    EXPECT_EQ(playNow(), nullptr);
}

TEST_F(HowToPlay, ReopeningAfterTheLastScreenStartsAgainOnTheFirst) {
    open();
    ASSERT_TRUE(pager());
    const int screens = pager()->totalPages();
    // From screen 1, one press fewer than there are screens reaches the last: with 3 screens, i
    // runs over 1 and 2. The count is that of the game's own art, and must be at least 2 for the
    // button to appear.
    for (int i = 1; i < screens; ++i) tap(*right());
    ASSERT_NE(playNow(), nullptr);
    // Leaves by way of the home page instead of the close button, so the clean-up must not depend
    // on that button.
    ZPGameUI::showHomePage();
    open();
    EXPECT_EQ(pager()->currentPage(), 1);
    EXPECT_TRUE(right()->isEnabled());
    EXPECT_FALSE(left()->isEnabled());
    EXPECT_EQ(playNow(), nullptr);
    // The manager's pointer being null does not prove that the menu dropped its child, so the menu
    // is searched by name too.
    EXPECT_EQ(menu()->getChildByName("btnPlayNow"), nullptr);
}

TEST_F(HowToPlay, PlayNowStartsARunAndTheMenuIgnoresTheSameTap) {
    withScreens(2);
    open();
    tap(*right());
    DisplayObject* button = playNow();
    ASSERT_NE(button, nullptr);
    tap(*button);
    EXPECT_TRUE(stage.global().playerIsPlaying);
    EXPECT_FALSE(menu()->visible());
    EXPECT_EQ(playNow(), nullptr);
    // The same tap still reaches the menu after the run has hidden it. This line shows that the
    // menu turned it down, and the single START below that only one run began.
    EXPECT_EQ(logged(">>> Game menu is not visible."), 1);
    EXPECT_EQ(logged(">>>> >>>> >>>> >>>> >>>> START"), 1);
}

}  // namespace
