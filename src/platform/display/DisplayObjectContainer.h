#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object with children, drawn in order: the last child is on top.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    // Adding a child that has a parent moves it; the child is returned for chaining.
    DisplayObject* addChild(std::shared_ptr<DisplayObject> child);
    // The index is clamped to [0, numChildren].
    DisplayObject* addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Removes a child of this container; nullptr when it is not one.
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();
    bool setChildIndex(DisplayObject* child, int index);
    int getChildIndex(const DisplayObject* child) const;
    DisplayObject* getChildAt(int index) const;
    std::shared_ptr<DisplayObject> childPtrAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    // A named child as a typed object; nullptr when absent or of another class.
    template <class T>
    T* child(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    int numChildren() const { return static_cast<int>(children_.size()); }
    // True for this container itself and for any of its descendants.
    bool contains(const DisplayObject* object) const;
    std::span<const std::shared_ptr<DisplayObject>> children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    Rect localBounds() const override;
    bool hitTestLocal(Point local) const override;
    void advanceFrame() override;

private:
    // A frame's walk over the children. It walks the list in place and copies it only when the
    // list changes under it, going on over the list as it began (the rule of SweptList.h).
    struct ChildWalk {
        std::vector<std::shared_ptr<DisplayObject>> began;
        bool copied = false;
        ChildWalk* outer = nullptr;
    };
    // Called before every change of children_.
    void keepWalksIntact();

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
    // The innermost walk running over children_, if any.
    ChildWalk* walk_ = nullptr;
};

}  // namespace platform
