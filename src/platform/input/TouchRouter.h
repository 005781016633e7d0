#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform {

// Turns raw touch points (fingers, or the mouse as touch point 0) into touch events on the
// topmost touchable object: begin, move, end, tap (begin and end on the same object; the
// primary point's tap is also a click), over and out, roll-over and roll-out; and the mouse
// wheel.
class TouchRouter {
public:
    // A raw input as it reached the router: what a recorder of the session writes down.
    struct Input {
        enum class Kind { Begin, Move, End, Hover, Leave, Wheel };
        Kind kind;
        int id = 0;
        Point point;
        bool primary = false;
        double deltaY = 0;
    };

    explicit TouchRouter(std::shared_ptr<DisplayObject> root) : root_(std::move(root)) {}

    void setRoot(std::shared_ptr<DisplayObject> root);
    // Points are in the global space (stage pixels).
    void touchBegin(int id, Point point, bool primary);
    void touchMove(int id, Point point, bool primary);
    void touchEnd(int id, Point point, bool primary);
    // A pointer moving with no touch down (the mouse hovering); only over/out events.
    void hover(int id, Point point);
    // The point is gone (a finger lifted, the mouse left the window).
    void leave(int id);
    // The mouse wheel turned with the pointer at the point (WheelEvent).
    void wheel(Point point, double deltaY);
    // The touch that is down at id lifts without a tap: a widget took its move as a drag.
    void cancelTap(int id);

    // Sees every raw input before it is routed; one at a time, null for none.
    void observeInputs(std::function<void(const Input&)> observer) {
        observer_ = std::move(observer);
    }

    // The object a point would touch: the topmost touchable one, or the root.
    std::shared_ptr<DisplayObject> targetAt(Point point) const;
    bool isDown(int id) const;

private:
    struct PointState {
        std::weak_ptr<DisplayObject> beginTarget;
        std::weak_ptr<DisplayObject> over;
        bool down = false;
        bool primary = false;
    };
    void moveOver(int id, PointState& state, const std::shared_ptr<DisplayObject>& target,
                  Point point);
    void send(DisplayObject& target, const char* type, bool bubbles, int id, bool primary,
              Point point);

    std::shared_ptr<DisplayObject> root_;
    void notify(const Input& input) const {
        if (observer_) observer_(input);
    }

    std::map<int, PointState> points_;
    std::function<void(const Input&)> observer_;
};

}  // namespace platform
