/*
 * Checks how touches find their way through a small display tree: which object lies under a stage
 * point, and which events the router then sends, to whom and in what order. The fixture puts two
 * overlapping buttons in a panel under a root, and the tests feed a router begin, move, hover,
 * end, leave and wheel input in stage coordinates. Listeners on the tree's objects collect the
 * results, either as an ordered log or as counters. A last test covers fitting the stage into a
 * window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Stage.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/events/TouchEvent.h"
#include "platform/events/WheelEvent.h"
#include "platform/input/HitTest.h"
#include "platform/input/TouchRouter.h"

using namespace platform;

namespace {

// Wraps a drawn square in a container. The square is a child Shape, yet hit tests are expected to
// return the container, so the tests compare against the button itself.
std::shared_ptr<DisplayObjectContainer> button(const std::string& name, double x, double y,
                                               double size = 100) {
    auto b = std::make_shared<DisplayObjectContainer>();
    b->setName(name);
    auto art = std::make_shared<DrawnArt>();
    art->rect({0, 0, size, size}, 0xff00ff00);
    b->addChild(std::make_shared<Shape>(art));
    b->setPosition(x, y);
    return b;
}

// Records "type@currentTarget" for every touch event under the root.
struct Recorder {
    // Shared by the watched nodes, so the order of events between different nodes can be checked
    // too.
    std::vector<std::string> log;
    // The listeners hold this recorder and the node by address, so both must stay in place for as
    // long as events can reach them.
    void watch(DisplayObject& node) {
        for (const char* type :
             {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_END, TouchEvent::TOUCH_TAP,
              TouchEvent::CLICK, TouchEvent::TOUCH_OVER, TouchEvent::TOUCH_OUT,
              TouchEvent::TOUCH_ROLL_OVER, TouchEvent::TOUCH_ROLL_OUT, TouchEvent::TOUCH_MOVE}) {
            // An entry names the node whose listener ran, not the event's target. An event that
            // bubbles therefore leaves one entry for each watched node it passes, such as
            // touchOver@a followed by touchOver@panel.
            node.addLifetimeListener(type, [this, &node, type](Event& e) {
                if (e.currentTarget() == &node)
                    log.push_back(std::string(type) + "@" + node.name());
            });
        }
    }
};

// Button a covers x from 0 to 100 and b from 50 to 150, both with y from 0 to 100. So x = 10 hits
// a alone, x = 60 hits both with b on top, and x = 120 hits b alone.
class Touches : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_shared<DisplayObjectContainer>();
        root->setName("root");
        panel = std::make_shared<DisplayObjectContainer>();
        panel->setName("panel");
        a = button("a", 0, 0);
        b = button("b", 50, 0);  // overlaps a, on top
        panel->addChild(a);
        panel->addChild(b);
        root->addChild(panel);
    }
    std::shared_ptr<DisplayObjectContainer> root, panel, a, b;
};

}  // namespace

TEST_F(Touches, TopmostTouchableObjectIsTheTarget) {
    EXPECT_EQ(hitTestTouchTarget(*root, {60, 10}), b.get());
    EXPECT_EQ(hitTestTouchTarget(*root, {10, 10}), a.get());
    EXPECT_EQ(hitTestTouchTarget(*root, {500, 500}), nullptr);

    b->setVisible(false);
    EXPECT_EQ(hitTestTouchTarget(*root, {60, 10}), a.get());
    b->setVisible(true);

    // Not touch-enabled: its own art lets touches through to what lies below.
    b->setMouseEnabled(false);
    EXPECT_EQ(hitTestTouchTarget(*root, {60, 10}), a.get());
    b->setMouseEnabled(true);

    // A container that keeps touches from its children takes them itself.
    panel->setMouseChildren(false);
    EXPECT_EQ(hitTestTouchTarget(*root, {60, 10}), panel.get());
    panel->setMouseChildren(true);

    // Scaled and masked.
    panel->setScale(2);
    // Undoing the scale turns (250, 150) into (125, 75) in the panel, which lies on b alone.
    EXPECT_EQ(hitTestTouchTarget(*root, {250, 150}), b.get());
    auto art = std::make_shared<DrawnArt>();
    art->rect({0, 0, 20, 20}, 0xff000000);
    auto mask = std::make_shared<Shape>(art);
    // The mask hangs under the root, so the panel's scale does not enlarge it: it covers 20 by 20
    // stage units. That shuts out (250, 150) but leaves (10, 10), which is (5, 5) in the panel and
    // so on a.
    root->addChild(mask);
    panel->setMask(mask);
    EXPECT_EQ(hitTestTouchTarget(*root, {250, 150}), nullptr);
    EXPECT_EQ(hitTestTouchTarget(*root, {10, 10}), a.get());
}

TEST_F(Touches, TapNeedsBeginAndEndOnTheSameObjectAndPrimaryTapsAreClicks) {
    TouchRouter router(root);
    Recorder rec;
    rec.watch(*a);
    rec.watch(*b);
    // The last argument marks the primary touch. With false, the tap ends in touchTap and no click
    // follows.
    router.touchBegin(3, {10, 10}, false);
    router.touchEnd(3, {10, 10}, false);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"touchRollOver@a", "touchOver@a", "touchBegin@a",
                                                 "touchEnd@a", "touchTap@a"}));
    router.leave(3);  // the finger lifts away
    // Cleared after leave, so that whatever a logged as the finger left does not mix with the next
    // sequence.
    rec.log.clear();
    router.touchBegin(0, {10, 10}, true);
    // Leaving a is reported in full before b is entered. The touch began on a and ends on b, so
    // neither gets a tap.
    router.touchMove(0, {120, 10}, true);  // slides from a onto b
    router.touchEnd(0, {120, 10}, true);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"touchRollOver@a", "touchOver@a", "touchBegin@a",
                                                 "touchOut@a", "touchRollOut@a", "touchRollOver@b",
                                                 "touchOver@b", "touchMove@b", "touchEnd@b"}));
    rec.log.clear();
    // Begin and end now both fall on b, and as the touch is primary the sequence closes with a
    // click.
    router.touchBegin(0, {120, 10}, true);
    router.touchEnd(0, {120, 10}, true);
    EXPECT_EQ(rec.log.back(), "click@b");
}

TEST_F(Touches, RollEventsOnlyForContainersEnteredOrLeft) {
    TouchRouter router(root);
    Recorder rec;
    rec.watch(*panel);
    rec.watch(*a);
    rec.watch(*b);
    router.hover(0, {10, 10});
    // touchOut and touchOver bubble, so the panel still sees both during this move. Roll events go
    // just to what is really entered or left, outermost first on the way in and innermost first on
    // the way out.
    router.hover(0, {120, 10});  // a to b: the panel is neither left nor entered
    router.leave(0);
    EXPECT_EQ(rec.log, (std::vector<std::string>{
                           "touchRollOver@panel", "touchRollOver@a", "touchOver@a",
                           "touchOver@panel", "touchOut@a", "touchOut@panel", "touchRollOut@a",
                           "touchRollOver@b", "touchOver@b", "touchOver@panel", "touchOut@b",
                           "touchOut@panel", "touchRollOut@b", "touchRollOut@panel"}));
}

TEST_F(Touches, IndependentTouchPoints) {
    TouchRouter router(root);
    int taps = 0;
    a->addLifetimeListener(TouchEvent::TOUCH_TAP, [&](Event&) { ++taps; });
    int bTaps = 0;
    b->addLifetimeListener(TouchEvent::TOUCH_TAP, [&](Event&) { ++bTaps; });
    // This touch is primary and still has to raise touchTap on a at its end, so a primary tap
    // gives touchTap as well as click.
    router.touchBegin(1, {10, 10}, true);    // one finger held on a
    router.touchBegin(2, {120, 10}, false);  // another taps b meanwhile
    router.touchEnd(2, {120, 10}, false);
    // Ending touch 2 must not disturb touch 1: the state is kept by touch id.
    EXPECT_TRUE(router.isDown(1));
    EXPECT_EQ(bTaps, 1);
    router.touchEnd(1, {10, 10}, true);
    EXPECT_EQ(taps, 1);
}

TEST_F(Touches, ACancelledTapLiftsWithoutATapAndTheNextTouchTapsAgain) {
    TouchRouter router(root);
    int taps = 0;
    a->addLifetimeListener(TouchEvent::TOUCH_TAP, [&](Event&) { ++taps; });
    int ends = 0;
    a->addLifetimeListener(TouchEvent::TOUCH_END, [&](Event&) { ++ends; });
    router.touchBegin(0, {10, 10}, true);
    // The point is still on a, so without the cancel the lift would count as a tap.
    router.touchMove(0, {10, 30}, true);
    router.cancelTap(0);  // a widget took the move as a drag
    router.touchEnd(0, {10, 30}, true);
    EXPECT_EQ(taps, 0);
    // Cancelling drops the tap but not the end event, so listeners that pair begin with end stay
    // balanced.
    EXPECT_EQ(ends, 1);
    router.cancelTap(7);  // no such touch: nothing happens
    // Uses the same id again: the cancel applied to that one press and does not carry over.
    router.touchBegin(0, {10, 10}, true);
    router.touchEnd(0, {10, 10}, true);
    EXPECT_EQ(taps, 1);
}

TEST_F(Touches, TheWheelBubblesFromTheObjectUnderThePointer) {
    TouchRouter router(root);
    std::vector<std::string> seen;
    for (auto* node :
         {static_cast<DisplayObject*>(b.get()), static_cast<DisplayObject*>(panel.get()),
          static_cast<DisplayObject*>(a.get())}) {
        // The captured node tells which listener ran. std::to_string writes a double with six
        // decimals, hence -1.500000 in the expected text.
        node->addLifetimeListener(WheelEvent::MOUSE_WHEEL, [&seen, node](Event& e) {
            auto& wheel = static_cast<WheelEvent&>(e);
            seen.push_back(node->name() + " " + std::to_string(wheel.deltaY()) + " " +
                           std::to_string(int(wheel.stageY())));
        });
    }
    // The point lies on b alone, so the event goes to b and then its parent panel; a, a sibling,
    // hears nothing.
    router.wheel({120, 40}, -1.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"b -1.500000 40", "panel -1.500000 40"}));
}

TEST(ShowAll, StageFitsUniformlyCentredAndLetterboxed) {
    // A window size, followed by the scale and margins expected for a stage of 1136 by 640.
    struct Case {
        double w, h, scale, ox, oy;
    } cases[] = {{1136, 640, 1, 0, 0},
                 {2272, 1280, 2, 0, 0},
                 {1136, 1000, 1, 0, 180},
                 {1704, 640, 1, 284, 0},
                 {568, 640, 0.5, 0, 160}};
    for (const auto& c : cases) {
        // The scale is the smaller of the two ratios, and the space left over is split evenly. For
        // 568 by 640 the ratios are 0.5 and 1, so the stage is 320 high and (640 - 320) / 2 = 160
        // is left above it.
        auto v = ShowAllViewport::fit(1136, 640, c.w, c.h);
        EXPECT_DOUBLE_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(v.offsetX, c.ox) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(v.offsetY, c.oy) << c.w << "x" << c.h;
    }
    auto v = ShowAllViewport::fit(1136, 640, 1704, 640);
    // Takes off the left margin of 284 and divides by the scale of 1, which gives the middle of
    // the stage.
    Point p = v.windowToStage({284 + 568, 320});
    EXPECT_DOUBLE_EQ(p.x, 568);
    EXPECT_DOUBLE_EQ(p.y, 320);
}
