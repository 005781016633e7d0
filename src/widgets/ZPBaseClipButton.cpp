/*
 * Makes library clips act as buttons that swell under the pointer. onCreated parks the clip on
 * page 1 and hooks both roll events, whose handlers tween the scale up and back to 1. zpSetEnabled
 * sets the flag that the enter handler tests.
 */
#include "widgets/ZPBaseClipButton.h"

#include <memory>

#include "common/MyUtil.h"
#include "game/ZPGlobal.h"
#include "platform/events/TouchEvent.h"

namespace {

constexpr const char* kRollOverSound = "over_button";

}  // namespace

void ZPBaseClipButton::bindLibraryClasses(platform::Library& library) {
    for (const char* name : {"btnCircleLeftSmall", "btnCircleRightSmall", "btnCircleUpMedium",
                             "btnCircleDownMedium", "btnHtpPageLeft", "btnHtpPageRight"}) {
        library.bind<ZPBaseClipButton>(name);
    }
}

void ZPBaseClipButton::onCreated() {
    gotoAndStop(1);
    stopAll();
    setMouseChildren(false);
    // The listeners hold a weak reference, so they do not keep the button alive and do nothing
    // once it has gone.
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    addLifetimeListener(platform::TouchEvent::TOUCH_ROLL_OVER, [self, this](platform::Event&) {
        if (self.lock()) zpOnMouseEnter();
    });
    addLifetimeListener(platform::TouchEvent::TOUCH_ROLL_OUT, [self, this](platform::Event&) {
        if (self.lock()) zpOnMouseExit();
    });
}

void ZPBaseClipButton::zpSetEnabled(bool pEnable) {
    enabled_ = pEnable;
    setMouseEnabled(pEnable);
    if (totalPages() >= 2) gotoAndStop(pEnable ? 1 : 2);
}

void ZPBaseClipButton::zpOnMouseEnter() {
    if (!enabled_ || !parent()) return;
    ZPGlobal::getInstance().playSound(kRollOverSound);
    MyUtil::scaleAnimatedFromCenter(shared_from_this(), kFeedbackSeconds, feedback_.scale,
                                    feedback_.scale, feedback_.ease);
}

void ZPBaseClipButton::zpOnMouseExit() {
    // enabled_ is not tested here, so a button disabled while grown can still shrink back.
    if (!parent()) return;
    MyUtil::scaleAnimatedFromCenter(shared_from_this(), kFeedbackSeconds, 1, 1, feedback_.ease);
}
