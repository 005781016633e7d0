/*
 * Turns arrow presses, wheel notches and drags into a position of one scroll view along one axis.
 * Arrows and wheel both end in press, which starts a tween and remembers its goal in
 * scrollTarget_; a drag sets the position directly, after stopping that tween. Whichever way the
 * view moves, showArrowsFor then decides which arrows are enabled, and the wheel relies on that to
 * know when to stop. Without a view or content, input is ignored.
 */
#include "widgets/ZPScroller.h"

#include <algorithm>
#include <cmath>

#include "platform/app/CurrentRuntime.h"
#include "platform/app/Stage.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/Tweener.h"

ZPScroller::~ZPScroller() {
    // The drag's listeners sit on the root, so they are let go here with the track that holds
    // their subscriptions.
    stopTrackingTouch();
}

void ZPScroller::onCreated() {
    takeOverPlaceholder();
    backArrow_ = child<ZPBaseClipButton>(layout_.backArrowName);
    onArrow_ = child<ZPBaseClipButton>(layout_.onArrowName);
    bindArrow(backArrow_, -1);
    bindArrow(onArrow_, +1);
    // The view starts at its beginning, so there is nothing to go back to yet.
    if (backArrow_) backArrow_->zpSetEnabled(false);

    // The handlers hold only a weak reference and test it before using this, so an event that
    // comes after the scroller is gone does nothing, and the scroller does not keep itself alive.
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    addLifetimeListener<platform::WheelEvent>(platform::WheelEvent::MOUSE_WHEEL,
                                              [self, this](platform::WheelEvent& event) {
                                                  if (self.lock()) onWheel(event);
                                              });
    addLifetimeListener<platform::TouchEvent>(platform::TouchEvent::TOUCH_BEGIN,
                                              [self, this](platform::TouchEvent& event) {
                                                  if (self.lock()) onTouchBegin(event);
                                              });
}

// The editor places a blank area where the view goes; the view takes its place and size and
// draws no background of its own.
void ZPScroller::takeOverPlaceholder() {
    platform::DisplayObject* placeholder = getChildByName("zpScrollView");
    if (!placeholder) return;
    const platform::Rect area = placeholder->getBounds(this);
    // Bounds and index are read while the placeholder is still a child; the view then goes in at
    // the same depth.
    const int index = getChildIndex(placeholder);
    removeChild(placeholder);
    view_ = std::make_shared<platform::ScrollView>(area.width, area.height);
    view_->setName("zpScrollView");
    view_->setPosition(area.x, area.y);
    addChildAt(view_, index);
}

void ZPScroller::bindArrow(ZPBaseClipButton* arrow, int direction) {
    if (!arrow) return;
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    arrow->addLifetimeListener(platform::TouchEvent::TOUCH_BEGIN,
                               [self, this, direction](platform::Event&) {
                                   // A press on an arrow counts from where the view is now, even
                                   // in mid-scroll; the wheel counts from the running scroll's
                                   // goal instead.
                                   if (self.lock()) press(direction, position());
                               });
}

void ZPScroller::zpSetContent(std::shared_ptr<platform::DisplayObject> content) {
    if (!view_) return;
    // A scroll still running toward the old content's place must not move the new one.
    platform::current::tweens().killTweensOf(view_.get());
    scrollTarget_.reset();
    const bool hasContent = content != nullptr;
    view_->setContent(std::move(content));
    if (!hasContent) return;
    view_->setScrollH(0);
    view_->setScrollV(0);
    // At position 0 the back arrow goes off, and the other stays on only if the content is longer
    // than the view.
    showArrowsFor(0);
    view_->refresh();
}

void ZPScroller::press(int direction, double from) {
    if (!view_ || !view_->content()) return;
    // With a step of 10, a view at 25 and a limit of 30, the target is 35: the forward arrow goes
    // off at once, and scrollTarget_ is held to 30 so that later notches count from a place the
    // view can reach.
    const double target = from + direction * msScrollStep;
    showArrowsFor(target);
    scrollTarget_ = std::clamp(target, 0.0, largestPosition());
    platform::TweenOptions options;
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    options.onComplete = [self, this] {
        // With the scroll done, the next notch counts from the view's real position again.
        if (self.lock()) scrollTarget_.reset();
    };
    const auto property = layout_.axis == Axis::Horizontal ? platform::TweenProperty::ScrollH
                                                           : platform::TweenProperty::ScrollV;
    // The view holds its position within its limits, so the tween stops at an end.
    platform::current::tweens().to(view_, SCROLL_SECONDS, {{property, target}}, std::move(options));
}

void ZPScroller::showArrowsFor(double target) {
    if (backArrow_) backArrow_->zpSetEnabled(target > 0);
    if (onArrow_) onArrow_->zpSetEnabled(target < largestPosition());
}

double ZPScroller::position() const {
    if (!view_) return 0;
    return layout_.axis == Axis::Horizontal ? view_->scrollH() : view_->scrollV();
}

double ZPScroller::largestPosition() const {
    if (!view_) return 0;
    return layout_.axis == Axis::Horizontal ? view_->maxScrollH() : view_->maxScrollV();
}

void ZPScroller::setScrollPosition(double value) {
    if (!view_) return;
    layout_.axis == Axis::Horizontal ? view_->setScrollH(value) : view_->setScrollV(value);
}

void ZPScroller::onWheel(platform::WheelEvent& event) {
    if (!view_ || !view_->content()) return;
    if (!layout_.wheelAnywhere && !isOverArrows({event.stageX(), event.stageY()})) return;
    // A wheel event declined above goes on to the scroller's ancestors; one taken here stops, so
    // that an outer scroller does not move as well.
    event.stopPropagation();
    // Notches add up, fractions of precise wheels included; turning back starts afresh.
    if ((wheelNotches_ > 0) != (event.deltaY() > 0)) wheelNotches_ = 0;
    wheelNotches_ += event.deltaY();
    // Three events of 0.4 add up to 1.2: one press, and 0.2 is kept for the next event.
    while (std::abs(wheelNotches_) >= 1) {
        const int direction = wheelNotches_ > 0 ? 1 : -1;
        ZPBaseClipButton* arrow = direction > 0 ? onArrow_ : backArrow_;
        if (!arrow || !arrow->isEnabled()) {
            // At an end the remaining notches are dropped, or they would be spent later, once the
            // arrow is enabled again. Each press updates the arrows, so this also ends a long run
            // of notches in mid-loop.
            wheelNotches_ = 0;
            break;
        }
        // Each notch goes one step past where the running scroll is going.
        press(direction, scrollTarget_.value_or(position()));
        wheelNotches_ -= direction;
    }
}

bool ZPScroller::isOverArrows(platform::Point stagePoint) const {
    const platform::Point local = globalToLocal(stagePoint);
    for (const ZPBaseClipButton* arrow : {backArrow_, onArrow_}) {
        if (arrow && arrow->getBounds(this).contains(local)) return true;
    }
    return false;
}

void ZPScroller::onTouchBegin(platform::TouchEvent& event) {
    if (!layout_.dragsToScroll || !view_ || !view_->content()) return;
    auto* target = dynamic_cast<platform::DisplayObject*>(event.target());
    // Only a touch that begins on the view's content or the view itself can drag; one on an arrow
    // is left to the arrow.
    if (!target || !view_->contains(target)) return;
    stopTrackingTouch();
    // Listening on the root keeps the drag going when the finger leaves the view.
    platform::DisplayObject* top = root();
    TouchTrack track;
    track.id = event.touchPointId();
    track.startAlong = alongAxis(event.stagePoint());
    track.startPosition = position();
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    track.moveListener = top->addTypedListener<platform::TouchEvent>(
        platform::TouchEvent::TOUCH_MOVE, [self, this](platform::TouchEvent& moved) {
            if (self.lock()) onDragMove(moved);
        });
    track.endListener = top->addTypedListener<platform::TouchEvent>(
        platform::TouchEvent::TOUCH_END, [self, this](platform::TouchEvent& ended) {
            // Another finger's end must not stop this drag.
            if (self.lock() && track_ && ended.touchPointId() == track_->id) {
                stopTrackingTouch();
            }
        });
    track_ = std::move(track);
}

void ZPScroller::onDragMove(platform::TouchEvent& event) {
    if (!track_ || event.touchPointId() != track_->id) return;
    const double moved = alongAxis(event.stagePoint()) - track_->startAlong;
    if (!track_->dragging) {
        // A move of exactly 10 can still be a tap; 11 starts the drag.
        if (std::abs(moved) <= DRAG_THRESHOLD) return;
        track_->dragging = true;
        // The touch no longer counts as a tap on what lies under it, and a running scroll must not
        // pull against the finger.
        platform::current::stage().touches().cancelTap(track_->id);
        platform::current::tweens().killTweensOf(view_.get());
        scrollTarget_.reset();
    }
    // The content follows the finger.
    setScrollPosition(track_->startPosition - moved);
    showArrowsFor(position());
}

void ZPScroller::stopTrackingTouch() {
    track_.reset();
}

double ZPScroller::alongAxis(platform::Point stagePoint) const {
    // In the scroller's own coordinates, the distance matches the view's position even when the
    // scroller is drawn scaled.
    const platform::Point local = globalToLocal(stagePoint);
    return layout_.axis == Axis::Horizontal ? local.x : local.y;
}
