/*
 * Owns a node's children in drawing order and keeps the rest of the tree's state in step with that
 * list: the children's parent pointers, the framed counts of this container and its ancestors, and
 * the frame walks in progress. The methods that add, remove or reorder children call
 * keepWalksIntact before touching children_, because advanceFrame reads the list in place until it
 * changes. Bounds and point tests recurse through the children, mapping between spaces with each
 * child's local matrix.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

namespace platform {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive the container, and their raw parent pointer must not dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject* DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObject* DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child || child.get() == this) return nullptr;
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this)) {
        return nullptr;  // would make a cycle
    }
    if (child->parent_ == this) {
        // addChild passes numChildren(), one past the last index when the child is already in the
        // list, so adding it again moves it to the top.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child.get();
    }
    // Leaving the old parent first also takes the child's framed count off that branch, before it
    // is added to this one.
    if (child->parent_) child->parent_->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    child->parent_ = this;
    addFramedBelow(child->framedCount());
    DisplayObject* raw = child.get();
    keepWalksIntact();
    children_.insert(children_.begin() + index, std::move(child));
    return raw;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    int index = getChildIndex(child);
    return index < 0 ? nullptr : removeChildAt(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    keepWalksIntact();
    std::shared_ptr<DisplayObject> removed = std::move(children_[index]);
    children_.erase(children_.begin() + index);
    removed->parent_ = nullptr;
    addFramedBelow(-removed->framedCount());
    return removed;
}

void DisplayObjectContainer::removeChildren() {
    keepWalksIntact();
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) c->parent_ = nullptr;
    // The whole count below came from the children just removed, so it drops to 0 here and by the
    // same amount in each ancestor.
    addFramedBelow(-framedBelow_);
}

bool DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (from < 0) return false;
    index = std::clamp(index, 0, numChildren() - 1);
    keepWalksIntact();
    auto moving = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    // The index is the child's final place, counted after it was taken out: moving A to 2 in A, B,
    // C gives B, C, A.
    children_.insert(children_.begin() + index, std::move(moving));
    return true;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == child) return i;
    }
    return -1;
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    return index < 0 || index >= numChildren() ? nullptr : children_[index].get();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::childPtrAt(int index) const {
    return index < 0 || index >= numChildren() ? nullptr : children_[index];
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name() == name) return c.get();
    }
    return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* p = object; p; p = p->parent()) {
        if (p == this) return true;
    }
    return false;
}

Rect DisplayObjectContainer::localBounds() const {
    // Hidden children count: a hidden collision box still measures.
    Rect r = DisplayObject::localBounds();
    for (const auto& c : children_) {
        if (c->isMask()) continue;
        Rect childRect = c->localMatrix().applyToRect(c->localBounds());
        // The mask can sit anywhere in the tree, so its bounds are brought into this container's
        // space before they clip the child's.
        if (DisplayObject* m = c->mask()) childRect = childRect.intersection(m->getBounds(this));
        r = r.united(childRect);
    }
    return r;
}

bool DisplayObjectContainer::hitTestLocal(Point local) const {
    for (const auto& c : children_) {
        if (c->visible() && !c->isMask() &&
            c->hitTestLocal(c->localMatrix().inverted().apply(local))) {
            return true;
        }
    }
    return DisplayObject::hitTestLocal(local);
}

void DisplayObjectContainer::advanceFrame() {
    if (framedBelow_ == 0) return;
    // A child's frame may change this list (a clip entering a page, an effect leaving).
    ChildWalk walk;
    walk.outer = walk_;
    walk_ = &walk;
    // The end is fixed here, so a child added during the walk waits for the next frame.
    const std::size_t end = children_.size();
    for (std::size_t i = 0; i < end; ++i) {
        // Until the first change children_ is still the list the walk began with; after it, began
        // has the same length and order, so i stays valid. The copy also keeps alive a child that
        // is removed during its own frame.
        DisplayObject& child = walk.copied ? *walk.began[i] : *children_[i];
        if (child.framedCount() > 0) child.advanceFrame();
    }
    walk_ = walk.outer;
}

void DisplayObjectContainer::keepWalksIntact() {
    for (ChildWalk* walk = walk_; walk; walk = walk->outer) {
        // A walk that has its copy must keep that older list. One without a copy has seen no
        // change yet, so children_ is still the list it began with.
        if (walk->copied) continue;
        walk->began = children_;
        walk->copied = true;
    }
}

}  // namespace platform
