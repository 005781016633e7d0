/*
 * Runs five finger buttons, each with an optional reload shown by a sliding mask. onCreated has to
 * come first, as it finds the clips that enabling and tapping work on. A tap reaches
 * onFingerTapped, which starts the mask's tween when a duration is set and then calls the click
 * slot; the end of the tween reaches onReloadFinished, which readies the finger and calls the
 * completion slot. Between the two, reloadCompleted is false and further taps are ignored.
 */
#include "widgets/ZPFingerprint.h"

#include <string>

#include "platform/app/CurrentRuntime.h"
#include "platform/events/TouchEvent.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/Tweener.h"

namespace {

std::shared_ptr<platform::DisplayObject> namedChild(const platform::DisplayObjectContainer& parent,
                                                    const std::string& name) {
    platform::DisplayObject* found = parent.getChildByName(name);
    return found ? found->shared_from_this() : nullptr;
}

}  // namespace

void ZPFingerprint::bindLibraryClasses(platform::Library& library) {
    library.bind<ZPFingerprint>("ZPFingerprint");
}

void ZPFingerprint::onCreated() {
    stopAll();
    if (auto* glass = child<platform::DisplayObjectContainer>("zp_glass")) {
        // Keeps the glass and its children from becoming the target of a touch.
        glass->setMouseEnabled(false);
        glass->setMouseChildren(false);
    }
    for (int i = 0; i < FINGER_COUNT; ++i) {
        Finger& finger = fingers_[i];
        auto* clip = child<platform::Clip>("finger" + std::to_string(i));
        // A missing finger keeps its null pointers, which the later methods test for.
        if (!clip) continue;
        finger.clip = std::static_pointer_cast<platform::Clip>(clip->shared_from_this());
        finger.high = namedChild(*clip, "zp_high");
        finger.mask = namedChild(*clip, "zp_mask");
        finger.disabled = namedChild(*clip, "zp_disabled");
        if (finger.high && finger.mask && finger.high->mask() != finger.mask.get()) {
            finger.high->setMask(finger.mask);
        }
        // Read before any tween moves the mask: each reload ends at this y, and a dropped one is
        // put back to it.
        if (finger.mask) finger.maskRestY = finger.mask->y();
    }
    // Whether a finger is enabled is read from the visibility of its zp_disabled child, so this
    // gives a known start whatever the clip was drawn with.
    for (int i = 0; i < FINGER_COUNT; ++i) enableFinger(i, false);
}

void ZPFingerprint::resetFingerprint() {
    setupFingerprintReloads();
    // Finger 0 goes through its own method so that its image is taken out as well.
    enableFinger0(false);
    for (int i = 1; i < FINGER_COUNT; ++i) enableFinger(i, false);
}

void ZPFingerprint::setupFingerprintReloads(int d0, int d1, int d2, int d3, int d4) {
    const int durations[FINGER_COUNT] = {d0, d1, d2, d3, d4};
    for (int i = 0; i < FINGER_COUNT; ++i) setReloadDuration(i, durations[i]);
}

void ZPFingerprint::setReloadDuration(int index, int seconds) {
    Finger& finger = fingers_[index];
    if (finger.reload) {
        // A dropped reload ends silently: its power is left to the caller.
        if (finger.mask) {
            // The tween has to die before the mask is put back, or it would move the mask again
            // and later report a completed reload.
            platform::current::tweens().killTweensOf(finger.mask.get());
            finger.mask->setY(finger.maskRestY);
        }
        finger.reload.reset();
    }
    // After a drop onReloadFinished will not run to set this, and a finger given a new duration
    // would refuse its taps for good.
    finger.reloadCompleted = true;
    finger.reloadSeconds = seconds > 0 ? seconds : 0;
}

void ZPFingerprint::enableFinger0(bool enable, std::shared_ptr<platform::DisplayObject> image) {
    enableFinger(0, enable);
    const Finger& finger = fingers_[0];
    auto* holder =
        finger.clip
            ? finger.clip->child<platform::DisplayObjectContainer>("zp_custom_img_container")
            : nullptr;
    if (!holder) return;
    holder->removeChildren();
    if (image) holder->addChild(std::move(image));
    holder->setVisible(holder->numChildren() > 0);
}

// Enabling twice keeps the one tap listener. Disabling cancels it but leaves a running reload
// alone, so the completion slot can still be called for a disabled finger.
void ZPFingerprint::enableFinger(int index, bool enable) {
    Finger& finger = fingers_[index];
    if (finger.disabled) finger.disabled->setVisible(!enable);
    if (!finger.clip) return;
    if (enable && !finger.tapListener.active()) {
        std::weak_ptr<platform::DisplayObject> self = weak_from_this();
        finger.tapListener = finger.clip->addEventListener(platform::TouchEvent::TOUCH_TAP,
                                                           [self, this, index](platform::Event&) {
                                                               if (self.lock())
                                                                   onFingerTapped(index);
                                                           });
    } else if (!enable) {
        finger.tapListener.cancel();
    }
}

bool ZPFingerprint::isFingerEnabled(int index) const {
    const Finger& finger = fingers_[index];
    // A finger without a zp_disabled child counts as not enabled, and onFingerTapped ignores it.
    return finger.disabled && !finger.disabled->visible();
}

bool ZPFingerprint::isReloading(int index) const {
    return !fingers_[index].reloadCompleted;
}

void ZPFingerprint::onFingerTapped(int index) {
    Finger& finger = fingers_[index];
    if (!isFingerEnabled(index)) return;
    // With no duration or no mask there is nothing to wait for, and each tap goes straight to the
    // click slot.
    if (finger.reloadSeconds > 0 && finger.mask) {
        if (!finger.reloadCompleted) return;
        // Set before the click slot is called, so a handler that asks isReloading already gets
        // true.
        finger.reloadCompleted = false;
        // The mask slides back up over the reload, revealing the highlight again.
        finger.mask->setY(finger.maskRestY + finger.mask->height());
        platform::TweenOptions options;
        // At constant speed the revealed share matches the time passed: with a rest y of 10, a
        // height of 80 and 4 seconds, the mask starts at 90, stands at 50 after 2 seconds and ends
        // at 10.
        options.ease = platform::Ease::Linear;
        std::weak_ptr<platform::DisplayObject> self = weak_from_this();
        options.onComplete = [self, this, index] {
            if (self.lock()) onReloadFinished(index);
        };
        // The handle is kept so that the reload can be paused, resumed or dropped.
        finger.reload = platform::current::tweens().to(
            finger.mask, finger.reloadSeconds, {{platform::TweenProperty::Y, finger.maskRestY}},
            options);
    }
    // A copy: the handler may clear its own slot.
    if (Callback onClick = clickSlot(index)) onClick();
}

void ZPFingerprint::onReloadFinished(int index) {
    Finger& finger = fingers_[index];
    // The state is settled before the slot is called, so the handler finds the finger ready and
    // may give it a new duration without dropping a finished tween.
    finger.reload.reset();
    finger.reloadCompleted = true;
    if (Callback onCompleted = reloadCompletedSlot(index)) onCompleted();
}

void ZPFingerprint::pauseAllRunningReloading() {
    for (Finger& finger : fingers_) {
        if (finger.reload && !finger.reloadCompleted) finger.reload->pause();
    }
}

void ZPFingerprint::resumeAllRunningReloading() {
    for (Finger& finger : fingers_) {
        if (finger.reload && !finger.reloadCompleted) finger.reload->resume();
    }
}

void ZPFingerprint::placeOnSide(bool onRight) {
    const double targetScaleX = onRight ? 1 : -1;
    // The scale alone tells the side, so a clip already at scale 1 keeps whatever x it has when
    // asked to stand on the right.
    if (scaleX() == targetScaleX) return;
    setScaleX(targetScaleX);
    setX(onRight ? POSITION_X_ON_RIGHT : POSITION_X_ON_LEFT);
}

// Gives the separate public slots an index, which must be from 0 to FINGER_COUNT - 1. The
// reference is to the slot itself, so a handler set later is found at the next tap.
ZPFingerprint::Callback& ZPFingerprint::clickSlot(int index) {
    Callback* slots[FINGER_COUNT] = {&onClickFinger0, &onClickFinger1, &onClickFinger2,
                                     &onClickFinger3, &onClickFinger4};
    return *slots[index];
}

ZPFingerprint::Callback& ZPFingerprint::reloadCompletedSlot(int index) {
    Callback* slots[FINGER_COUNT] = {&onReloadCompletedFinger0, &onReloadCompletedFinger1,
                                     &onReloadCompletedFinger2, &onReloadCompletedFinger3,
                                     &onReloadCompletedFinger4};
    return *slots[index];
}
