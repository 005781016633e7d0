/*
 * Checks the controller widget by itself, with callbacks that only count, so no items or powers
 * take part. A tap on an enabled finger calls its click callback and, if the finger has a reload
 * time, starts a reload that moves the mask and drops further taps until it completes. Tests that
 * need reloads call setupFingerprintReloads before tapping; the others run without any. The
 * remaining tests cover the image shown on finger 0 and the side of the screen the controller
 * stands on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ZPGlobal.h"
#include "platform/content/ContentLoader.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/events/TouchEvent.h"
#include "support/GlobalTestRuntime.h"
#include "support/RealStage.h"
#include "widgets/ZPBmpFontTextField.h"
#include "widgets/ZPFingerprint.h"

namespace {

// The game's real stage with its controller, each finger counting its taps and completed
// reloads.
class FingerprintStage : public testing::Test {
protected:
    // If the controller isn't found it stays null and no callbacks are set, which is why the tests
    // assert on it before anything else.
    FingerprintStage() {
        platform::Runtime& runtime = t.runtime();
        EXPECT_TRUE(loadRealStage(runtime));
        controller = runtime.stage().root()->child<ZPFingerprint>("gameFingerprint");
        if (!controller) return;
        // Addresses of the slots, so the loop below assigns to the controller's own callbacks.
        ZPFingerprint::Callback* clicks[] = {
            &controller->onClickFinger0, &controller->onClickFinger1, &controller->onClickFinger2,
            &controller->onClickFinger3, &controller->onClickFinger4};
        ZPFingerprint::Callback* reloads[] = {
            &controller->onReloadCompletedFinger0, &controller->onReloadCompletedFinger1,
            &controller->onReloadCompletedFinger2, &controller->onReloadCompletedFinger3,
            &controller->onReloadCompletedFinger4};
        // The index is captured by value because the callbacks run long after the loop variable is
        // gone.
        for (int i = 0; i < ZPFingerprint::FINGER_COUNT; ++i) {
            *clicks[i] = [this, i] { ++clickCount[i]; };
            *reloads[i] = [this, i] { ++reloadCompletedCount[i]; };
        }
    }

    platform::Clip& finger(int index) {
        return *controller->child<platform::Clip>("finger" + std::to_string(index));
    }
    // Returns a reference, so the finger must have a child of that name.
    platform::DisplayObject& part(int index, const char* name) {
        return *finger(index).getChildByName(name);
    }
    void tap(int index) {
        platform::TouchEvent event(platform::TouchEvent::TOUCH_TAP, true, 0, true, {0, 0});
        finger(index).dispatchEvent(event);
    }
    // Index 4 falls to the default case, here and in enable, so callers must stay within 0 to 4.
    bool enabled(int index) const {
        switch (index) {
            case 0:
                return controller->isFingerEnabled0();
            case 1:
                return controller->isFingerEnabled1();
            case 2:
                return controller->isFingerEnabled2();
            case 3:
                return controller->isFingerEnabled3();
            default:
                return controller->isFingerEnabled4();
        }
    }
    void enable(int index, bool on) {
        switch (index) {
            case 0:
                controller->enableFinger0(on);
                break;
            case 1:
                controller->enableFinger1(on);
                break;
            case 2:
                controller->enableFinger2(on);
                break;
            case 3:
                controller->enableFinger3(on);
                break;
            default:
                controller->enableFinger4(on);
                break;
        }
    }
    void seconds(double s) { t.runtime().advanceManual(s * 1000); }

    GlobalTestRuntime t;
    ZPFingerprint* controller = nullptr;
    // Start at zero and are written by the callbacks through the captured fixture, one entry per
    // finger.
    int clickCount[ZPFingerprint::FINGER_COUNT] = {};
    int reloadCompletedCount[ZPFingerprint::FINGER_COUNT] = {};
};

// Taps on disabled fingers must not reach the callbacks. The mask is compared by address: each
// highlight needs the mask of its own finger, or a reload would uncover the wrong one.
TEST_F(FingerprintStage, StartsWithEveryFingerDisabledAndEachHighlightMasked) {
    ASSERT_NE(controller, nullptr);
    for (int i = 0; i < ZPFingerprint::FINGER_COUNT; ++i) {
        EXPECT_FALSE(enabled(i)) << i;
        EXPECT_TRUE(part(i, "zp_disabled").visible()) << i;
        EXPECT_EQ(part(i, "zp_high").mask(), &part(i, "zp_mask")) << i;
        tap(i);
        EXPECT_EQ(clickCount[i], 0) << i;
    }
    // Both flags must be off: the first covers the glass itself, the second its children, and
    // either could otherwise take the touches meant for the fingers.
    auto* glass = controller->child<platform::DisplayObjectContainer>("zp_glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_FALSE(glass->mouseEnabled());
    EXPECT_FALSE(glass->mouseChildren());
}

class FingerprintEnableEachFinger : public FingerprintStage,
                                    public testing::WithParamInterface<int> {};

// No reload times are set here, so a tap that isn't counted was stopped by the disabled state and
// not by a running reload.
TEST_P(FingerprintEnableEachFinger, OnlyAnEnabledFingerAnswersTapsAndOnlyOnce) {
    ASSERT_NE(controller, nullptr);
    const int i = GetParam();
    enable(i, true);
    enable(i, true);  // a second enabling must not add a second tap handler
    EXPECT_TRUE(enabled(i));
    EXPECT_FALSE(part(i, "zp_disabled").visible());
    tap(i);
    EXPECT_EQ(clickCount[i], 1);
    enable(i, false);
    EXPECT_TRUE(part(i, "zp_disabled").visible());
    tap(i);
    EXPECT_EQ(clickCount[i], 1);
    for (int other = 0; other < ZPFingerprint::FINGER_COUNT; ++other) {
        if (other != i) {
            EXPECT_EQ(clickCount[other], 0) << other;
        }
    }
}

// The end of Range is excluded, so this gives 0 to 4 and has to follow FINGER_COUNT.
INSTANTIATE_TEST_SUITE_P(Fingers, FingerprintEnableEachFinger, testing::Range(0, 5));

TEST_F(FingerprintStage, ReloadIgnoresTapsThenCompletesOnceWithTheMaskBackAtRest) {
    ASSERT_NE(controller, nullptr);
    controller->setupFingerprintReloads(0, 10, 2, 10, 15);
    controller->enableFinger1(true);
    // Read before the tap, because the tap moves the mask at once.
    const double restY = part(1, "zp_mask").y();
    tap(1);
    EXPECT_EQ(clickCount[1], 1);
    EXPECT_TRUE(controller->isReloadingFinger1());
    // The reload starts with the mask a full height below its rest position, and it then travels
    // back up. This must be checked before time advances.
    EXPECT_DOUBLE_EQ(part(1, "zp_mask").y(), restY + part(1, "zp_mask").height());
    seconds(5);
    EXPECT_GT(part(1, "zp_mask").y(), restY);
    tap(1);
    EXPECT_EQ(clickCount[1], 1);
    // 5 + 4.9 is 9.9 seconds, just short of finger 1's ten; the next 0.2 passes the end, and the
    // completion is counted once.
    seconds(4.9);
    EXPECT_EQ(reloadCompletedCount[1], 0);
    seconds(0.2);
    EXPECT_EQ(reloadCompletedCount[1], 1);
    EXPECT_FALSE(controller->isReloadingFinger1());
    EXPECT_DOUBLE_EQ(part(1, "zp_mask").y(), restY);
    // Ready again: the next tap starts a new reload.
    tap(1);
    EXPECT_EQ(clickCount[1], 2);
    EXPECT_TRUE(controller->isReloadingFinger1());
}

TEST_F(FingerprintStage, PausedReloadKeepsItsRemainingTime) {
    ASSERT_NE(controller, nullptr);
    controller->setupFingerprintReloads(0, 10, 2, 10, 15);
    controller->enableFinger3(true);
    tap(3);
    seconds(4);
    controller->pauseAllRunningReloading();
    seconds(30);
    EXPECT_TRUE(controller->isReloadingFinger3());
    EXPECT_EQ(reloadCompletedCount[3], 0);
    controller->resumeAllRunningReloading();
    seconds(5.9);
    EXPECT_TRUE(controller->isReloadingFinger3());
    seconds(0.2);
    EXPECT_FALSE(controller->isReloadingFinger3());
    EXPECT_EQ(reloadCompletedCount[3], 1);
}

TEST_F(FingerprintStage, ResumingDoesNotStartAReloadThatIsNotRunning) {
    ASSERT_NE(controller, nullptr);
    controller->setupFingerprintReloads(0, 10, 2, 10, 15);
    controller->enableFinger2(true);
    controller->pauseAllRunningReloading();
    controller->resumeAllRunningReloading();
    EXPECT_FALSE(controller->isReloadingFinger2());
    // Longer than finger 2's two-second reload, so one started by mistake would have completed and
    // been counted by now.
    seconds(3);
    EXPECT_EQ(reloadCompletedCount[2], 0);
}

TEST_F(FingerprintStage, ResetDropsARunningReloadWithoutItsCompletion) {
    ASSERT_NE(controller, nullptr);
    controller->setupFingerprintReloads(0, 10, 2, 10, 15);
    controller->enableFinger4(true);
    const double restY = part(4, "zp_mask").y();
    tap(4);
    seconds(3);
    // Stops the reload, disables the finger, puts the mask back and also clears the reload times.
    controller->resetFingerprint();
    EXPECT_FALSE(controller->isReloadingFinger4());
    EXPECT_FALSE(controller->isFingerEnabled4());
    EXPECT_DOUBLE_EQ(part(4, "zp_mask").y(), restY);
    // With the 3 seconds before the reset this makes 23, well past the 15 the dropped reload would
    // have taken.
    seconds(20);
    EXPECT_EQ(reloadCompletedCount[4], 0);
    // Without a reload duration every tap goes through.
    controller->enableFinger4(true);
    // Both taps count, so the total is 1 + 2 = 3; with a reload time still set, the second would
    // have been dropped.
    tap(4);
    tap(4);
    EXPECT_EQ(clickCount[4], 3);
    EXPECT_FALSE(controller->isReloadingFinger4());
}

// The image follows the argument and not the enabled state: a new one replaces the old instead of
// joining it, even while disabling, and a call that disables without one empties and hides the
// holder.
TEST_F(FingerprintStage, FingerZeroShowsTheGivenImageAndDropsItWhenDisabledWithoutOne) {
    ASSERT_NE(controller, nullptr);
    auto* holder = finger(0).child<platform::DisplayObjectContainer>("zp_custom_img_container");
    ASSERT_NE(holder, nullptr);
    auto image = std::make_shared<platform::Shape>(std::make_shared<platform::DrawnArt>());
    controller->enableFinger0(true, image);
    EXPECT_TRUE(holder->visible());
    ASSERT_EQ(holder->numChildren(), 1);
    EXPECT_EQ(holder->getChildAt(0), image.get());
    auto other = std::make_shared<platform::Shape>(std::make_shared<platform::DrawnArt>());
    controller->enableFinger0(false, other);
    ASSERT_EQ(holder->numChildren(), 1);
    EXPECT_EQ(holder->getChildAt(0), other.get());
    controller->enableFinger0(false);
    EXPECT_FALSE(holder->visible());
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_FALSE(controller->isFingerEnabled0());
}

// A scale of -1 flips the controller about its own origin, so x has to change along with it. The
// first call does move it, so it starts on the other side.
TEST_F(FingerprintStage, MirrorsToTheLeftAndMovesOnlyWhenTheSideChanges) {
    ASSERT_NE(controller, nullptr);
    controller->placeOnSide(false);
    EXPECT_DOUBLE_EQ(controller->x(), 260);
    EXPECT_DOUBLE_EQ(controller->scaleX(), -1);
    // Moved by hand to a place no side uses: if x is still 300 after the repeated call, that call
    // did nothing.
    controller->setX(300);
    controller->placeOnSide(false);
    EXPECT_DOUBLE_EQ(controller->x(), 300);
    controller->placeOnSide(true);
    EXPECT_DOUBLE_EQ(controller->x(), 885.55);
    EXPECT_DOUBLE_EQ(controller->scaleX(), 1);
}

}  // namespace
