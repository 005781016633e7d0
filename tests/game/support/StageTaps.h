#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/geom/Point.h"
#include "platform/input/TouchRouter.h"

// The centre of an object's box in stage pixels.
inline platform::Point stageCentreOf(const platform::DisplayObject& object) {
    const platform::Rect r = object.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// A touch that lands and lifts at the centre of the object, as a player would tap it; false,
// with no touch, when something else would take it there.
inline bool tapWhereShown(platform::TouchRouter& touches, const platform::DisplayObject& object) {
    const platform::Point centre = stageCentreOf(object);
    if (touches.targetAt(centre).get() != &object) return false;
    touches.touchBegin(0, centre, true);
    touches.touchEnd(0, centre, true);
    return true;
}
