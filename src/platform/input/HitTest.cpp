#include "platform/input/HitTest.h"

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

namespace {

struct Hit {
    DisplayObject* target = nullptr;  // a container that takes the touch
    bool content = false;             // some drawn content lies under the point
};

Hit hitIn(DisplayObject& object, Point parentPoint) {
    if (!object.visible() || object.isMask()) return {};
    if (DisplayObject* mask = object.mask()) {
        Rect clip = mask->getBounds(object.parent());
        if (!clip.contains(parentPoint)) return {};
    }
    Point local = object.localMatrix().inverted().apply(parentPoint);
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    if (!container) return {nullptr, object.hitTestLocal(local)};

    auto children = container->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Hit h = hitIn(**it, local);
        if (h.target) {
            if (container->mouseChildren()) return h;
            return container->mouseEnabled() ? Hit{container, true} : Hit{};
        }
        // A hit on a leaf belongs to this container, which takes it or lets it through to
        // the children below.
        if (h.content && container->mouseEnabled()) return {container, true};
    }
    if (container->art() && container->mouseEnabled() &&
        container->DisplayObject::hitTestLocal(local)) {
        return {container, true};
    }
    return {};
}

}  // namespace

DisplayObject* hitTestTouchTarget(DisplayObject& root, Point rootPoint) {
    // The root's parent space is the global space.
    return hitIn(root, rootPoint).target;
}

}  // namespace platform
