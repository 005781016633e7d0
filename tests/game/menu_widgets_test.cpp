/*
 * Tests the menu's widgets on a real stage: clip buttons, option cells, item lists, the horizontal
 * and vertical scrollers, and the clips that show a chosen skin or theme. Widgets from the library
 * are placed on the root clip by make(), and most touches go through the stage's router, so hit
 * testing is covered along with the handlers. Scaling and scrolling are animated, which is why
 * tests call seconds() before they compare final values. The scroller tests derive their end
 * positions from the content size minus the view size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/events/TouchEvent.h"
#include "support/RunStage.h"
#include "support/StageTaps.h"
#include "utility/ZPClipList.h"
#include "widgets/ZPBaseClipButton.h"
#include "widgets/ZPHeroCharacters.h"
#include "widgets/ZPOptionCell.h"
#include "widgets/ZPScrollHorizontal.h"
#include "widgets/ZPScrollVertical.h"
#include "widgets/ZPStartBackground.h"

namespace {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::Point;

// Drawn from the origin, so the shape's width and height are exactly w and h until something
// scales it.
std::shared_ptr<platform::Shape> box(double w, double h) {
    auto art = std::make_shared<platform::DrawnArt>();
    art->rect({0, 0, w, h}, 0xff3366aa);
    return std::make_shared<platform::Shape>(art);
}

// className says what the library should build, either a clip or a piece of art; instanceName is
// what child lookups find later.
platform::Placement placement(const char* name, const char* className) {
    platform::Placement p;
    p.instanceName = name;
    p.className = className;
    return p;
}

// The real stage and game; widgets are made from the library and put on top of the root clip,
// where the touch router finds them.
class MenuWidgets : public testing::Test {
protected:
    MenuWidgets() {
        EXPECT_TRUE(stage.ready());
        stage.loadSounds();
        stage.frames(1);
    }

    // Returns null when the library cannot make the class as a T, so callers assert the result.
    // The widget is added as the last child, which puts it in front of the game's own clips.
    template <class T>
    std::shared_ptr<T> make(const std::string& className, double x = 100, double y = 100) {
        auto made = stage.runtime().library().createAs<T>(className);
        if (!made) return nullptr;
        made->setPosition(x, y);
        stage.runtime().stage().root()->addChild(made);
        return made;
    }
    platform::TouchRouter& touches() { return stage.runtime().stage().touches(); }
    static Point centreOf(const DisplayObject& object) { return stageCentreOf(object); }
    void pressDown(const DisplayObject& object) { EXPECT_TRUE(tapWhereShown(touches(), object)); }
    // Taking the recorded playbacks also clears them. Tests call this once with the result
    // ignored, just before the action whose sounds they want to count.
    int soundsNamed(const std::string& name) {
        const auto played = stage.runtime().sound().takeRecordedPlaybacks();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const auto& p) { return p.name == name; }));
    }
    void seconds(double s) { stage.ms(s * 1000); }

    RunStage stage;
};

// --- Buttons ---

TEST_F(MenuWidgets, DisablingAButtonShowsItsSecondPageAndMakesItUntouchable) {
    auto button = make<ZPBaseClipButton>("btnCircleLeftSmall");
    ASSERT_TRUE(button);
    // With its children out of the hit test, a touch on the button's art is delivered to the
    // button itself.
    EXPECT_FALSE(button->mouseChildren());
    button->zpSetEnabled(false);
    EXPECT_EQ(button->currentPage(), 2);
    EXPECT_FALSE(button->isEnabled());
    // Asks the router as well as the flag: at the centre of a disabled button it must find
    // something else.
    EXPECT_NE(touches().targetAt(centreOf(*button)).get(), button.get());
    button->zpSetEnabled(true);
    EXPECT_EQ(button->currentPage(), 1);
    EXPECT_EQ(touches().targetAt(centreOf(*button)).get(), button.get());
}

TEST_F(MenuWidgets, AOnePageButtonChangesOnlyItsTouchabilityAndFlag) {
    // A definition with nothing but a class name gives a clip of one page, so there is no second
    // page for the disabled look.
    auto definition = std::make_shared<platform::ClipDefinition>();
    definition->className = "OnePageButton";
    stage.runtime().library().defineClip(definition);
    // The name has to be bound to the C++ class before make() asks the library for that type.
    stage.runtime().library().bind<ZPBaseClipButton>("OnePageButton");
    auto button = make<ZPBaseClipButton>("OnePageButton");
    ASSERT_TRUE(button);
    button->zpSetEnabled(false);
    EXPECT_EQ(button->currentPage(), 1);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->mouseEnabled());
}

TEST_F(MenuWidgets, RollOverSoundsAndGrowsAboutTheCentreAndRollOutShrinksBack) {
    auto button = make<ZPBaseClipButton>("btnCircleRightSmall");
    ASSERT_TRUE(button);
    const Point centre = centreOf(*button);
    // Clears sounds recorded earlier, so the count below starts from zero.
    soundsNamed("over_button");
    touches().hover(0, centre);
    seconds(0.3);
    EXPECT_EQ(soundsNamed("over_button"), 1);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1.15);
    EXPECT_DOUBLE_EQ(button->scaleY(), 1.15);
    // Scaling alone would shift the centre of a button whose origin lies elsewhere, so the
    // position has to move along with the scale. The small tolerance allows for rounding in that
    // arithmetic.
    EXPECT_NEAR(centreOf(*button).x, centre.x, 1e-9);
    EXPECT_NEAR(centreOf(*button).y, centre.y, 1e-9);

    // A point away from the button, so the router reports a roll-out. Shrinking back is silent.
    touches().hover(0, {2, 630});
    seconds(0.3);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1);
    EXPECT_NEAR(centreOf(*button).x, centre.x, 1e-9);
    EXPECT_EQ(soundsNamed("over_button"), 0);
}

TEST_F(MenuWidgets, RollOverOnADisabledButtonGivesNeitherSoundNorScale) {
    auto button = make<ZPBaseClipButton>("btnCircleRightSmall");
    ASSERT_TRUE(button);
    button->zpSetEnabled(false);
    soundsNamed("over_button");
    // The hover covers the router, which should pass over an untouchable button. The event
    // dispatched below covers the handler's own check of the enabled state.
    touches().hover(0, centreOf(*button));
    // Even told directly, a disabled button stays still.
    platform::TouchEvent over(platform::TouchEvent::TOUCH_ROLL_OVER, false, 0, true, {});
    button->dispatchEvent(over);
    seconds(0.3);
    EXPECT_EQ(soundsNamed("over_button"), 0);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1);
}

// --- Option cells ---

TEST_F(MenuWidgets, ACellStartsWithItsCostStripeHiddenAndShowsStatesAndCosts) {
    auto cell = make<ZPOptionCell>("ZPOptionCell");
    ASSERT_TRUE(cell);
    auto* stripe = cell->child<DisplayObjectContainer>("stripe_bullets_cost");
    auto* tick = cell->child<DisplayObject>("green_tick");
    auto* background = cell->child<platform::Clip>("zpCellBgState");
    ASSERT_TRUE(stripe && tick && background);
    auto* number = stripe->child<platform::TextField>("lblNumber");
    ASSERT_TRUE(number);
    EXPECT_FALSE(stripe->visible());
    EXPECT_EQ(number->text(), "0");

    // The active look is page 1 of the background and the normal look is page 2. The tick is
    // visible just for the active state.
    cell->zpSetState(ZPOptionCell::ZP_CELL_STATE_ACTIVE);
    EXPECT_TRUE(tick->visible());
    EXPECT_EQ(background->currentPage(), 1);
    cell->zpSetState(ZPOptionCell::ZP_CELL_STATE_NORMAL);
    EXPECT_FALSE(tick->visible());
    EXPECT_EQ(background->currentPage(), 2);
    EXPECT_EQ(cell->zpGetState(), ZPOptionCell::ZP_CELL_STATE_NORMAL);

    cell->zpShowLabelBulletCost(true, 3);
    EXPECT_TRUE(stripe->visible());
    EXPECT_EQ(number->text(), "3");
}

TEST_F(MenuWidgets, ACellTakesTouchesItselfAndGrowsLessThanAButton) {
    auto cell = make<ZPOptionCell>("ZPOptionCell");
    ASSERT_TRUE(cell);
    // The cell and not one of its children must be the target, or taps would be credited to a
    // child.
    EXPECT_EQ(touches().targetAt(centreOf(*cell)).get(), cell.get());
    soundsNamed("over_button");
    touches().hover(0, centreOf(*cell));
    seconds(0.075);
    // Linear: half way in half the time.
    EXPECT_NEAR(cell->scaleX(), 1.05, 0.01);
    // Half the growth in 0.075 s means 0.15 s for all of it. At 0.275 s the scale is therefore at
    // rest at 1.1, against 1.15 for a button.
    seconds(0.2);
    EXPECT_DOUBLE_EQ(cell->scaleX(), 1.1);
    EXPECT_EQ(soundsNamed("over_button"), 1);
}

struct FitCase {
    const char* name;
    // The content's own size, before the cell scales it.
    double width, height;
    // The size after scaling into the 100 x 100 box, and the offset that centres it there.
    double fittedWidth, fittedHeight, x, y;
};

class ContentFit : public MenuWidgets, public testing::WithParamInterface<FitCase> {};

// A cell whose content box is 100 x 100, with a placeholder that the content replaces.
TEST_P(ContentFit, TheLongerSideFillsTheBoxAndTheItemIsCentred) {
    // Builds the cell from the inside out: art of 100 x 100, a clip that holds it, and a cell clip
    // that places that clip under the name zpContent. Binding the last one to ZPOptionCell makes
    // the library create the widget class for it.
    auto& library = stage.runtime().library();
    auto boxArt = std::make_shared<platform::DrawnArt>();
    boxArt->rect({0, 0, 100, 100}, 0);
    library.defineArt("test/box100", boxArt);
    auto boxClass = std::make_shared<platform::ClipDefinition>();
    boxClass->className = "TestBox100";
    boxClass->placements.push_back(placement("area", "test/box100"));
    library.defineClip(boxClass);
    auto cellClass = std::make_shared<platform::ClipDefinition>();
    cellClass->className = "TestCell100";
    cellClass->placements.push_back(placement("zpContent", "TestBox100"));
    library.defineClip(cellClass);
    library.bind<ZPOptionCell>("TestCell100");

    auto cell = make<ZPOptionCell>("TestCell100");
    ASSERT_TRUE(cell);
    auto item = box(GetParam().width, GetParam().height);
    cell->zpSetContent(item);
    auto* contentBox = cell->child<DisplayObjectContainer>("zpContent");
    // Just one child may remain, so the placeholder art has been removed and not merely covered.
    ASSERT_EQ(contentBox->numChildren(), 1);
    EXPECT_EQ(contentBox->getChildAt(0), item.get());
    EXPECT_DOUBLE_EQ(item->width(), GetParam().fittedWidth);
    EXPECT_DOUBLE_EQ(item->height(), GetParam().fittedHeight);
    EXPECT_DOUBLE_EQ(item->x(), GetParam().x);
    EXPECT_DOUBLE_EQ(item->y(), GetParam().y);

    // A second picture fits the same box, not the first picture's size.
    auto again = box(GetParam().width, GetParam().height);
    cell->zpSetContent(again);
    EXPECT_DOUBLE_EQ(again->width(), GetParam().fittedWidth);
    EXPECT_EQ(contentBox->numChildren(), 1);
}

// Wide is scaled by 100 / 200 = 0.5 to 100 x 50, which leaves (100 - 50) / 2 = 25 above it. Tall
// is scaled by 100 / 60 to 50 x 100 and gets the same margin at its left. The small square shows
// that content is enlarged too, here five times.
INSTANTIATE_TEST_SUITE_P(Table, ContentFit,
                         testing::Values(FitCase{"Wide", 200, 100, 100, 50, 0, 25},
                                         FitCase{"Tall", 30, 60, 50, 100, 25, 0},
                                         FitCase{"SmallSquare", 20, 20, 100, 100, 0, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

// --- Lists ---

TEST_F(MenuWidgets, ARowPlacesItemsWithTheirSpacingAndAColumnStacksThem) {
    // Item n stands at n x (100 + 40), so at 0, 140 and 280. currentOffsetX is the place for the
    // next item and already includes the spacing after the last one: 3 x 140 = 420.
    ZPClipList row(true, 40);
    for (int i = 0; i < 3; ++i) row.zpAddItem(box(100, 60));
    EXPECT_DOUBLE_EQ(row.zpGetItemAtIndex(0)->x(), 0);
    EXPECT_DOUBLE_EQ(row.zpGetItemAtIndex(1)->x(), 140);
    EXPECT_DOUBLE_EQ(row.zpGetItemAtIndex(2)->x(), 280);
    EXPECT_DOUBLE_EQ(row.currentOffsetX, 420);
    EXPECT_DOUBLE_EQ(row.zpGetItemAtIndex(2)->y(), 0);

    // The second item lies at 30.5 + 5 = 35.5, so fractions are kept. Adding 20 + 5 gives the next
    // offset, 60.5.
    ZPClipList column(false, 5);
    column.zpAddItem(box(10, 30.5));
    column.zpAddItem(box(10, 20));
    EXPECT_DOUBLE_EQ(column.zpGetItemAtIndex(1)->y(), 35.5);
    EXPECT_DOUBLE_EQ(column.zpGetItemAtIndex(1)->x(), 0);
    EXPECT_DOUBLE_EQ(column.currentOffsetY, 60.5);

    // A null item is ignored and takes no place. An index outside the list gives null, and so does
    // the last item of an empty list.
    row.zpAddItem(nullptr);
    EXPECT_EQ(row.zpCountItems(), 3u);
    EXPECT_EQ(row.zpGetItemAtIndex(3), nullptr);
    EXPECT_EQ(row.zpGetItemAtIndex(-1), nullptr);
    EXPECT_EQ(row.zpGetLastItem(), row.zpGetItemAtIndex(2));
    EXPECT_EQ(ZPClipList().zpGetLastItem(), nullptr);
}

TEST_F(MenuWidgets, ATappedItemIsReportedWithItsPositionAndAChildsTapWithMinusOne) {
    auto list = std::make_shared<ZPClipList>(true, 10);
    list->setPosition(50, 400);
    stage.runtime().stage().root()->addChild(list);
    // Items are containers, as cells are: a drawn leaf gives its touches to its parent.
    auto item = [] {
        auto holder = std::make_shared<DisplayObjectContainer>();
        holder->addChild(box(100, 100));
        return holder;
    };
    list->zpAddItem(item());
    list->zpAddItem(item());
    // An item whose touches reach a child of its own.
    auto nested = std::make_shared<DisplayObjectContainer>();
    auto inner = std::make_shared<DisplayObjectContainer>();
    inner->addChild(box(100, 100));
    nested->addChild(inner);
    list->zpAddItem(nested);
    list->zpAddItem(item(), true);

    // Four taps make three reports. The inner child is not an item of the list, so its tap comes
    // with -1, and the fourth item, which was added with true, is not reported.
    std::vector<int> positions;
    list->onItemClicked = [&](DisplayObject&, int position) { positions.push_back(position); };
    pressDown(*list->zpGetItemAtIndex(0));
    pressDown(*list->zpGetItemAtIndex(1));
    // The nested item's touch goes to its inner child.
    EXPECT_TRUE(tapWhereShown(touches(), *inner));
    pressDown(*list->zpGetItemAtIndex(3));
    EXPECT_EQ(positions, (std::vector<int>{0, 1, -1}));

    // With no callback set, a tap is written to the log instead, with the item's index.
    list->onItemClicked = nullptr;
    pressDown(*list->zpGetItemAtIndex(1));
    EXPECT_EQ(std::count(stage.lines().begin(), stage.lines().end(), "Clicked item at index: 1"),
              1);
}

TEST_F(MenuWidgets, TheEndShapeFollowsTheLastItemAndDrawsNothing) {
    ZPClipList row(true, 40);
    // Set while the row is still empty, so the end shape exists first, at 0, and has to move as
    // items arrive.
    row.zpSetBottomPadding(30);
    ASSERT_EQ(row.numChildren(), 1);
    const DisplayObject* endShape = row.getChildAt(0);
    EXPECT_DOUBLE_EQ(endShape->x(), 0);
    row.zpAddItem(box(100, 50));
    row.zpAddItem(box(100, 50));
    // The last item starts at 140 and ends at 240. The shape begins right there, without the 40 px
    // of spacing, and its 30 px bring the row's width to 270.
    EXPECT_DOUBLE_EQ(endShape->x(), 240);
    EXPECT_DOUBLE_EQ(endShape->y(), 0);
    EXPECT_DOUBLE_EQ(row.width(), 270);

    ZPClipList column(false, 0);
    column.zpAddItem(box(100, 50));
    column.zpSetBottomPadding(20);
    EXPECT_DOUBLE_EQ(column.height(), 70);
    // A padding of 0 removes the shape altogether, so the item is the one child left and the
    // height falls from 70 back to 50.
    column.zpSetBottomPadding(0);
    EXPECT_EQ(column.numChildren(), 1);
    EXPECT_DOUBLE_EQ(column.height(), 50);
}

// --- Scrollers ---

// The settings row scroller: its view is 680 px wide.
class RowScroller : public MenuWidgets {
protected:
    RowScroller() {
        scroller = make<ZPScrollHorizontal>("scrollSettingsHoriz", 100, 100);
        // If the scroller could not be made, the arrows stay null too, so each test asserts all
        // three before it uses them.
        if (!scroller) return;
        left = scroller->child<ZPBaseClipButton>("btnScrollLeft");
        right = scroller->child<ZPBaseClipButton>("btnScrollRight");
    }
    double position() const { return scroller->scrollView()->scrollH(); }

    std::shared_ptr<ZPScrollHorizontal> scroller;
    // Plain pointers into the scroller, which owns the arrows; they are valid for as long as it
    // lives.
    ZPBaseClipButton* left = nullptr;
    ZPBaseClipButton* right = nullptr;
};

TEST_F(RowScroller, TheViewTakesThePlaceAndSizeOfTheEditorsArea) {
    ASSERT_TRUE(scroller && left && right);
    platform::ScrollView* view = scroller->scrollView();
    ASSERT_TRUE(view);
    EXPECT_EQ(scroller->getChildByName("zpScrollView"), view);
    EXPECT_DOUBLE_EQ(view->viewportWidth(), 680);
    EXPECT_DOUBLE_EQ(view->viewportHeight(), 150);
    EXPECT_DOUBLE_EQ(view->x(), 72);
    // With no content yet the view is at its beginning, so there is nothing to the left to page
    // to.
    EXPECT_FALSE(left->isEnabled());
}

TEST_F(RowScroller, ContentTenPixelsWiderThanTheViewIsPagedByOnePressEachWay) {
    ASSERT_TRUE(scroller && left && right);
    // The view can move by 690 - 680 = 10 px, less than the scroller's own step, so one press
    // reaches the end.
    scroller->zpSetContent(box(690, 100));
    EXPECT_FALSE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());

    pressDown(*right);
    // The arrows change at the press, before any time has passed: they follow the position the
    // scroll is heading for and not the one it has reached.
    EXPECT_FALSE(right->isEnabled());
    EXPECT_TRUE(left->isEnabled());
    seconds(0.6);
    EXPECT_DOUBLE_EQ(position(), 10);

    pressDown(*left);
    EXPECT_FALSE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());
    seconds(0.6);
    EXPECT_DOUBLE_EQ(position(), 0);
}

TEST_F(RowScroller, ContentNarrowerThanTheViewDisablesBothArrows) {
    ASSERT_TRUE(scroller && left && right);
    // 600 is less than the 680 of the view, so the beginning is also the end and neither arrow has
    // anywhere to go.
    scroller->zpSetContent(box(600, 100));
    EXPECT_FALSE(left->isEnabled());
    EXPECT_FALSE(right->isEnabled());
}

TEST_F(RowScroller, APressDuringAScrollStartsFromWhereTheViewIsAndTakesOver) {
    ASSERT_TRUE(scroller && left && right);
    scroller->zpSetContent(box(1000, 100));
    // A step below the full range of 1000 - 680 = 320 leaves room for several presses.
    scroller->msScrollStep = 100;
    pressDown(*right);
    seconds(0.25);
    const double midway = position();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 100);
    // The new target is midway + 100 and not 200, because a press counts from where the view is at
    // that moment.
    pressDown(*right);
    seconds(0.3);
    // The first scroll was bound for 100. Being past that point shows that the second one has
    // replaced it.
    EXPECT_GT(position(), 100);
    seconds(0.3);
    EXPECT_DOUBLE_EQ(position(), midway + 100);
    // A step past the end stops at the largest position.
    for (int i = 0; i < 2; ++i) {
        pressDown(*right);
        seconds(0.6);
    }
    // The limit is 1000 - 680 = 320, where the right arrow is switched off.
    EXPECT_DOUBLE_EQ(position(), 320);
    EXPECT_FALSE(right->isEnabled());
}

TEST_F(RowScroller, NewContentStartsAtTheBeginningEvenDuringAScroll) {
    ASSERT_TRUE(scroller && left && right);
    scroller->zpSetContent(box(1000, 100));
    scroller->msScrollStep = 100;
    pressDown(*right);
    seconds(0.1);
    // Arrives while the first scroll is still on its way to 100. That scroll has to be stopped, or
    // it would carry the new content away from 0.
    scroller->zpSetContent(box(2000, 100));
    seconds(0.6);
    EXPECT_DOUBLE_EQ(position(), 0);
    EXPECT_FALSE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());

    // Null takes the content out. A press afterwards has nothing to move and must leave the view
    // empty.
    scroller->zpSetContent(nullptr);
    pressDown(*right);
    seconds(0.6);
    EXPECT_EQ(scroller->scrollView()->content(), nullptr);
}

TEST_F(RowScroller, TheWheelPagesARowOnlyOverItsArrows) {
    ASSERT_TRUE(scroller && left && right);
    scroller->zpSetContent(box(1000, 100));
    scroller->msScrollStep = 100;
    // Over the view itself the wheel does nothing to a row. Over an arrow each notch counts as one
    // step, so 2 notches give 200.
    touches().wheel(centreOf(*scroller->scrollView()), 1);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(position(), 0);
    touches().wheel(centreOf(*right), 2);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(position(), 200);
    EXPECT_TRUE(left->isEnabled());
}

// The settings body scroller: its view is 860 x 460; the content is 1000 high, with a button
// in it that counts its taps.
class ColumnScroller : public MenuWidgets {
protected:
    ColumnScroller() {
        scroller = make<ZPScrollVertical>("scrollSettingsVertical", 100, 100);
        if (!scroller) return;
        up = scroller->child<ZPBaseClipButton>("btnScrollUp");
        down = scroller->child<ZPBaseClipButton>("btnScrollDown");
        // The tall box gives the content its height and with it a scroll range of 1000 - 460 =
        // 540. It is added first, so the button's holder lies in front of it.
        auto content = std::make_shared<DisplayObjectContainer>();
        content->addChild(box(860, 1000));
        button = box(200, 100);
        auto holder = std::make_shared<DisplayObjectContainer>();
        holder->addChild(button);
        holder->setPosition(100, 100);
        // The listener is on the holder because a drawn shape passes its touches to its parent.
        holder->addLifetimeListener(platform::TouchEvent::TOUCH_TAP,
                                    [this](platform::Event&) { ++taps; });
        content->addChild(holder);
        scroller->zpSetContent(content);
        scroller->msScrollStep = 200;
    }
    double position() const { return scroller->scrollView()->scrollV(); }
    // Stage point of a point of the view's content as it is now.
    Point onContent(double x, double y) const {
        return scroller->scrollView()->content()->localToGlobal({x, y});
    }
    // The values are stage positions and not steps, and the finger is lifted at the last one. The
    // list must not be empty, since back() needs an element.
    void drag(Point from, std::vector<double> ys) {
        touches().touchBegin(0, from, true);
        for (double y : ys) touches().touchMove(0, {from.x, y}, true);
        touches().touchEnd(0, {from.x, ys.back()}, true);
    }

    std::shared_ptr<ZPScrollVertical> scroller;
    ZPBaseClipButton* up = nullptr;
    ZPBaseClipButton* down = nullptr;
    std::shared_ptr<platform::Shape> button;
    int taps = 0;
};

TEST_F(ColumnScroller, EachWheelNotchPressesAnArrowAndStopsAtTheEnds) {
    ASSERT_TRUE(scroller && up && down);
    const Point over = onContent(400, 300);
    touches().wheel(over, 1);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(position(), 200);
    // Quick notches add up to where the running scroll goes.
    touches().wheel(over, 1);
    seconds(0.1);
    touches().wheel(over, 1);
    seconds(0.6);
    // From 200 the two quick notches add 200 each, to 600, which is cut to the limit of 540.
    // Unlike an arrow press on the row, a notch counts from the running scroll's target and not
    // from the present position.
    EXPECT_DOUBLE_EQ(position(), 540);
    EXPECT_FALSE(down->isEnabled());
    EXPECT_TRUE(up->isEnabled());
    // Notches past the end are dropped. If they were kept, the first whole notch back would be
    // used up by them and the view would stay at 540.
    touches().wheel(over, 5);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(position(), 540);
    // Half notches of a precise wheel count once they make a whole one.
    touches().wheel(over, -0.5);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(position(), 540);
    touches().wheel(over, -0.5);
    seconds(0.6);
    // The two halves make one step back: 540 - 200 = 340.
    EXPECT_DOUBLE_EQ(position(), 340);
    EXPECT_TRUE(down->isEnabled());
}

TEST_F(ColumnScroller, ADragOfMoreThanTenPixelsScrollsAndIsNotATap) {
    ASSERT_TRUE(scroller && up && down);
    const Point start = centreOf(*button);
    drag(start, {start.y - 4, start.y - 10, start.y - 60});
    // Moves of 4 and 10 px do not start the drag, but the one to 60 does. The view then follows by
    // the full 60, without taking off the first 10.
    EXPECT_DOUBLE_EQ(position(), 60);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());

    // Ten pixels or less is still a tap, and scrolls nothing.
    const Point again = centreOf(*button);
    drag(again, {again.y + 6, again.y + 10});
    EXPECT_DOUBLE_EQ(position(), 60);
    EXPECT_EQ(taps, 1);
}

TEST_F(ColumnScroller, TheArrowsFollowADragToEitherEnd) {
    ASSERT_TRUE(scroller && up && down);
    const Point start = onContent(400, 300);
    // A pull of 900 px is more than the range allows, so the view stops at 540.
    drag(start, {start.y - 300, start.y - 900});
    EXPECT_DOUBLE_EQ(position(), 540);
    EXPECT_FALSE(down->isEnabled());
    EXPECT_TRUE(up->isEnabled());

    // A drag stops a running scroll where the finger takes over.
    pressDown(*up);
    seconds(0.1);
    // The scroll is now somewhere between 540 and 340, which shows content height 700 at 160 to
    // 360 in the view. The finger therefore lands inside its 460 px.
    const Point from = onContent(400, 700);
    drag(from, {from.y + 50, from.y + 900});
    // Time enough for the interrupted scroll to have finished. If it were still alive, it would
    // pull the view away from 0 towards 340.
    seconds(0.6);
    EXPECT_DOUBLE_EQ(position(), 0);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
}

// --- Clips that show the current choice ---

TEST_F(MenuWidgets, HeroPicturesAndTheStartBackgroundShowTheChoiceAtCreation) {
    ZPThemeManager& themes = ZPThemeManager::getInstance();
    // The choices are made before the clips, because each clip reads them when it is created.
    ASSERT_TRUE(themes.setHeroSkinIndex(4));
    ASSERT_TRUE(themes.setThemeIndex(3));
    auto hero = make<ZPHeroCharacters>("ZPHeroCharacters");
    auto background = make<ZPStartBackground>("ZPStartBackground");
    ASSERT_TRUE(hero && background);
    EXPECT_EQ(hero->currentPage(), 4);
    EXPECT_EQ(background->currentPage(), 3);
    // They ask only when made.
    ASSERT_TRUE(themes.setHeroSkinIndex(2));
    EXPECT_EQ(hero->currentPage(), 4);
}

}  // namespace

namespace {

TEST(StartBackground, MadeWithTheStageBeforeTheGameItShowsTheThemeAtTheFirstFrame) {
    // Uses a bare stage and not the fixture, whose constructor already runs a frame; by then the
    // backdrop would have read the theme.
    RunStage stage;
    ASSERT_TRUE(stage.ready());
    ASSERT_TRUE(ZPThemeManager::getInstance().setThemeIndex(4));
    auto* background = ZPGameUtils::zpGameMenu()->child<platform::Clip>("zpStartBackground");
    ASSERT_TRUE(background);
    // The theme is already 4, but this backdrop came with the stage and has not asked yet, so it
    // still shows page 1. The first frame makes it ask.
    EXPECT_EQ(background->currentPage(), 1);
    stage.frames(1);
    EXPECT_EQ(background->currentPage(), 4);
    // Once it has asked, a later choice shows only in a new backdrop.
    ASSERT_TRUE(ZPThemeManager::getInstance().setThemeIndex(2));
    stage.frames(1);
    EXPECT_EQ(background->currentPage(), 4);
}

}  // namespace
