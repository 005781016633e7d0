/*
 * Turns each raw input into events on the object under its point. Touches and hovers go to the
 * observer first, then targetAt picks the object, moveOver settles what the point left and
 * entered, and the begin, move or end event follows. What must last between inputs is kept in
 * points_ by id, with objects held weakly so these records keep none alive. Listeners run inside
 * these calls and may call back in, so a touch's state is updated before its events go out.
 */
#include "platform/input/TouchRouter.h"

#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/TouchEvent.h"
#include "platform/events/WheelEvent.h"
#include "platform/input/HitTest.h"

namespace platform {

namespace {

// An object counts as its own ancestor here; a null `of` gives false.
bool isSelfOrAncestor(const DisplayObject* candidate, const DisplayObject* of) {
    for (const DisplayObject* p = of; p; p = p->parent()) {
        if (p == candidate) return true;
    }
    return false;
}

// The object and its ancestors that do not also hold `other`, innermost first.
std::vector<std::shared_ptr<DisplayObject>> chainNotHolding(DisplayObject* from,
                                                            const DisplayObject* other) {
    std::vector<std::shared_ptr<DisplayObject>> chain;
    // With buttons A and B in one panel, going from A to B gives just A: the panel also holds B,
    // so the walk stops there. With a null `other` it runs to the top of the tree.
    for (DisplayObject* p = from; p; p = p->parent()) {
        if (isSelfOrAncestor(p, other)) break;
        chain.push_back(p->shared_from_this());
    }
    return chain;
}

}  // namespace

void TouchRouter::setRoot(std::shared_ptr<DisplayObject> root) {
    root_ = std::move(root);
    // No out events go to the old root's objects, and a touch still down can no longer end in a
    // tap.
    points_.clear();
}

std::shared_ptr<DisplayObject> TouchRouter::targetAt(Point point) const {
    if (!root_) return nullptr;
    DisplayObject* hit = hitTestTouchTarget(*root_, point);
    // A miss falls back to the root, so the result is null only without a root.
    return hit ? hit->shared_from_this() : root_;
}

bool TouchRouter::isDown(int id) const {
    auto it = points_.find(id);
    return it != points_.end() && it->second.down;
}

void TouchRouter::touchBegin(int id, Point point, bool primary) {
    notify({Input::Kind::Begin, id, point, primary, 0});
    auto target = targetAt(point);
    if (!target) return;
    PointState& state = points_[id];
    state.down = true;
    state.primary = primary;
    state.beginTarget = target;
    moveOver(id, state, target, point);
    send(*target, TouchEvent::TOUCH_BEGIN, true, id, primary, point);
}

void TouchRouter::touchMove(int id, Point point, bool primary) {
    notify({Input::Kind::Move, id, point, primary, 0});
    auto target = targetAt(point);
    if (!target) return;
    PointState& state = points_[id];
    state.primary = primary;
    moveOver(id, state, target, point);
    send(*target, TouchEvent::TOUCH_MOVE, true, id, primary, point);
}

void TouchRouter::touchEnd(int id, Point point, bool primary) {
    notify({Input::Kind::End, id, point, primary, 0});
    auto target = targetAt(point);
    if (!target) return;
    PointState& state = points_[id];
    // Read and cleared before any event: a listener that calls setRoot empties points_ and leaves
    // `state` dangling, so only locals are used after moveOver.
    auto began = state.beginTarget.lock();
    bool wasDown = state.down;
    state.down = false;
    state.beginTarget.reset();
    moveOver(id, state, target, point);
    send(*target, TouchEvent::TOUCH_END, true, id, primary, point);
    // The target is not null here, so a begin object that has died or was reset by cancelTap
    // cannot match.
    if (wasDown && began == target) {
        send(*target, TouchEvent::TOUCH_TAP, true, id, primary, point);
        if (primary) send(*target, TouchEvent::CLICK, true, id, primary, point);
    }
}

void TouchRouter::hover(int id, Point point) {
    notify({Input::Kind::Hover, id, point, false, 0});
    auto target = targetAt(point);
    if (!target) return;
    PointState& state = points_[id];
    moveOver(id, state, target, point);
}

void TouchRouter::leave(int id) {
    notify({Input::Kind::Leave, id, {}, false, 0});
    auto it = points_.find(id);
    if (it == points_.end()) return;
    moveOver(id, it->second, nullptr, {});
    // Erased by id, since a listener run by moveOver may have emptied points_ and invalidated the
    // iterator.
    points_.erase(id);
}

void TouchRouter::wheel(Point point, double deltaY) {
    notify({Input::Kind::Wheel, 0, point, false, deltaY});
    auto target = targetAt(point);
    if (!target) return;
    WheelEvent event(deltaY, point);
    target->dispatchEvent(event);
}

void TouchRouter::cancelTap(int id) {
    auto it = points_.find(id);
    // The point stays down, so touchEnd still sends its end event, just without the tap.
    if (it != points_.end()) it->second.beginTarget.reset();
}

void TouchRouter::moveOver(int id, PointState& state, const std::shared_ptr<DisplayObject>& target,
                           Point point) {
    auto old = state.over.lock();
    if (old == target) return;
    // Stored before sending, so a nested input on the same target finds nothing to change; primary
    // is copied because `state` may not outlive the first send.
    state.over = target;
    bool primary = state.primary;
    if (old) {
        send(*old, TouchEvent::TOUCH_OUT, true, id, primary, point);
        for (auto& node : chainNotHolding(old.get(), target.get())) {
            send(*node, TouchEvent::TOUCH_ROLL_OUT, false, id, primary, point);
        }
    }
    if (target) {
        auto entered = chainNotHolding(target.get(), old.get());
        // Reversed so that containers hear of the entry before what they hold, mirroring the way
        // out.
        for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
            send(**it, TouchEvent::TOUCH_ROLL_OVER, false, id, primary, point);
        }
        send(*target, TouchEvent::TOUCH_OVER, true, id, primary, point);
    }
}

void TouchRouter::send(DisplayObject& target, const char* type, bool bubbles, int id, bool primary,
                       Point point) {
    auto keepAlive = target.shared_from_this();
    TouchEvent event(type, bubbles, id, primary, point);
    target.dispatchEvent(event);
}

}  // namespace platform
