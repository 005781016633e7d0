/*
 * Carries one touch point's id, primary flag and stage position under an event type. The values
 * are set at construction and have no setters, so listeners along the bubbling path read the same
 * data.
 */
#pragma once

#include "platform/events/Event.h"
#include "platform/geom/Point.h"

namespace platform {

class TouchEvent : public Event {
public:
    // Listeners are looked up by these exact strings, so a listener for touchTap is not run by a
    // click event, nor the other way round.
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_TAP = "touchTap";
    static constexpr const char* TOUCH_OVER = "touchOver";
    static constexpr const char* TOUCH_OUT = "touchOut";
    static constexpr const char* TOUCH_ROLL_OVER = "touchRollOver";
    static constexpr const char* TOUCH_ROLL_OUT = "touchRollOut";
    // The primary touch point's tap is also a click.
    static constexpr const char* CLICK = "click";

    // The caller chooses whether the event bubbles; the type string doesn't decide it.
    TouchEvent(std::string type, bool bubbles, int touchPointId, bool isPrimaryTouchPoint,
               Point stagePoint)
        : Event(std::move(type), bubbles),
          touchPointId_(touchPointId),
          primary_(isPrimaryTouchPoint),
          stagePoint_(stagePoint) {}

    int touchPointId() const { return touchPointId_; }
    bool isPrimaryTouchPoint() const { return primary_; }
    double stageX() const { return stagePoint_.x; }
    double stageY() const { return stagePoint_.y; }
    Point stagePoint() const { return stagePoint_; }

private:
    int touchPointId_;
    bool primary_;
    Point stagePoint_;
};

}  // namespace platform
