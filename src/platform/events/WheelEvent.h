#pragma once

#include "platform/events/Event.h"
#include "platform/geom/Point.h"

namespace platform {

// The mouse wheel turned over an object; it bubbles from the touchable object under the pointer.
class WheelEvent : public Event {
public:
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";

    // deltaY counts notches (fractions from precise wheels and touchpads); it is positive when
    // the wheel turns toward the user, which scrolls a view on toward its end, as browsers have it.
    WheelEvent(double deltaY, Point stagePoint)
        : Event(MOUSE_WHEEL, true), deltaY_(deltaY), stagePoint_(stagePoint) {}

    double deltaY() const { return deltaY_; }
    double stageX() const { return stagePoint_.x; }
    double stageY() const { return stagePoint_.y; }

private:
    double deltaY_;
    Point stagePoint_;
};

}  // namespace platform
