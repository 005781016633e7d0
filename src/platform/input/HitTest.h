#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

// The topmost object under a point of the global space (the root's parent space) that takes
// touches, or nullptr. Leaves do not take touches themselves: a hit on a leaf goes to its
// container. A container that is not touch-enabled lets hits on its own leaves pass to what lies
// below; one that keeps touches from its children (mouseChildren false) takes every hit inside it
// itself.
DisplayObject* hitTestTouchTarget(DisplayObject& root, Point rootPoint);

}  // namespace platform
