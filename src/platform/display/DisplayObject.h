#pragma once

#include <memory>
#include <string>

#include "platform/display/Art.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rect.h"
#include "platform/tween/Tweenable.h"

namespace platform {

class DisplayObjectContainer;

// A node of the display tree: a position, scale, clockwise rotation in degrees, opacity and
// visibility relative to its parent. Nodes are shared: the tree and the game's lists may both
// hold one.
class DisplayObject : public EventDispatcher,
                      public Tweenable,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The library name this object was created from, empty for objects made by code.
    const std::string& className() const { return className_; }
    void setClassName(std::string name) { className_ = std::move(name); }

    DisplayObjectContainer* parent() const { return parent_; }
    // The topmost ancestor (the object itself when it has no parent).
    DisplayObject* root();

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double px, double py);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    // Kept within (-180, 180] as the display list reports it.
    void setRotation(double degrees);
    void setAlpha(double v) { alpha_ = v; }
    void setVisible(bool v) { visible_ = v; }

    // Sizes in the parent's space, measured from the content; setting one scales.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // Content bounds in this object's own space (children included for containers).
    virtual Rect localBounds() const;
    // Bounds in the space of targetSpace; nullptr means the space of the root.
    Rect getBounds(const DisplayObject* targetSpace) const;
    // Bounding-rectangle overlap in the root's space.
    bool hitTestObject(const DisplayObject& other) const;

    const Matrix& localMatrix() const;
    // From this object's space to the root's space.
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

    // A mask clips this object to the mask's bounds; the mask itself is not drawn and may
    // move (any object in the same tree).
    void setMask(const std::shared_ptr<DisplayObject>& mask);
    DisplayObject* mask() const { return mask_.lock().get(); }
    bool isMask() const { return maskedCount_ > 0; }

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    // The text a text leaf shows, for tools that inspect the tree; null for other objects.
    virtual const std::string* displayedText() const { return nullptr; }

    // The content a leaf draws; containers draw their children instead.
    virtual const Art* art() const { return nullptr; }
    // A point in this object's space that lands on its own content.
    virtual bool hitTestLocal(Point local) const;

    // Called once per frame for objects that animate by themselves: those whose needsFrames()
    // says so, and the containers above them. A frame's walk skips every other subtree.
    virtual void advanceFrame() {}

    bool tweenGet(TweenProperty property, double& value) const override;
    void tweenSet(TweenProperty property, double value) override;

protected:
    std::vector<std::shared_ptr<EventDispatcher>> bubblePath() override;

    // True while this object animates by itself. A class that overrides it calls refreshFrames()
    // whenever the answer may have changed (and once it can first be true).
    virtual bool needsFrames() const { return false; }
    void refreshFrames();

private:
    friend class DisplayObjectContainer;
    void markTransformDirty() { matrixDirty_ = true; }
    // This object and those below it that need frames.
    int framedCount() const { return (framedSelf_ ? 1 : 0) + framedBelow_; }
    // Adds to the count below this object and below each of its ancestors.
    void addFramedBelow(int delta);

    std::string name_;
    std::string className_;
    DisplayObjectContainer* parent_ = nullptr;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    std::weak_ptr<DisplayObject> mask_;
    int maskedCount_ = 0;
    bool framedSelf_ = false;
    int framedBelow_ = 0;
    mutable Matrix matrix_;
    mutable bool matrixDirty_ = false;
};

}  // namespace platform
