/*
 * Holds a tree node's geometry, masking, tweening and frame counts. The transform setters store a
 * value and mark the matrix stale; localMatrix rebuilds it on the next read, and
 * concatenatedMatrix multiplies the local matrices up to the root. getBounds builds on that, and
 * hitTestObject, width and height build on getBounds. A mask link is a weak pointer matched by a
 * count on the mask, which setMask and the destructor keep in step. refreshFrames passes changes
 * in an object's need for frames up to its ancestors' counts.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

DisplayObject::~DisplayObject() {
    // The lock fails when the mask was destroyed first, so only a living mask has its count
    // lowered.
    if (auto m = mask_.lock()) --m->maskedCount_;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* node = this;
    while (node->parent_) node = node->parent_;
    return node;
}

void DisplayObject::setX(double v) {
    x_ = v;
    matrixDirty_ = true;
}
void DisplayObject::setY(double v) {
    y_ = v;
    matrixDirty_ = true;
}
void DisplayObject::setPosition(double px, double py) {
    x_ = px;
    y_ = py;
    matrixDirty_ = true;
}
void DisplayObject::setScaleX(double v) {
    scaleX_ = v;
    matrixDirty_ = true;
}
void DisplayObject::setScaleY(double v) {
    scaleY_ = v;
    matrixDirty_ = true;
}
void DisplayObject::setScale(double v) {
    scaleX_ = scaleY_ = v;
    matrixDirty_ = true;
}

void DisplayObject::setRotation(double degrees) {
    // fmod keeps the sign, so r lies between -360 and 360 and one turn is enough to correct it:
    // 270 becomes -90, and -270 becomes 90.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    // Both half turns stay as given, so a spin from -180 to 0 keeps its direction.
    if (r < -180) r += 360;
    rotation_ = r;
    matrixDirty_ = true;
}

const Matrix& DisplayObject::localMatrix() const {
    if (matrixDirty_) {
        matrix_ = Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_);
        matrixDirty_ = false;
    }
    return matrix_;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Each parent multiplies from the left, so a point goes through this object's own matrix first
    // and the root's last.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Rect DisplayObject::localBounds() const {
    const Art* content = art();
    return content ? content->bounds() : Rect{};
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Rect local = localBounds();
    Matrix toTarget = concatenatedMatrix();
    // The way leads up to the root and back down into targetSpace, which is meaningful only when
    // both objects share a root.
    if (targetSpace) toTarget = targetSpace->concatenatedMatrix().inverted() * toTarget;
    Rect r = toTarget.applyToRect(local);
    // The mask is measured in the same space before intersecting, and the recursion lets a mask's
    // own mask narrow the result too.
    if (DisplayObject* m = mask()) r = r.intersection(m->getBounds(targetSpace));
    return r;
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

double DisplayObject::width() const {
    return getBounds(parent_).width;
}
double DisplayObject::height() const {
    return getBounds(parent_).height;
}

void DisplayObject::setWidth(double w) {
    double current = width();
    // At scaleX 0.5 and a measured width of 50, setWidth(200) gives 0.5 * 200 / 50 = 2. With no
    // measured width there is no ratio to scale by, so the scale stays.
    if (current > 0) setScaleX(scaleX_ * w / current);
}

void DisplayObject::setHeight(double h) {
    double current = height();
    if (current > 0) setScaleY(scaleY_ * h / current);
}

void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& mask) {
    // The old mask is released before the new one is counted, so setting the same mask again
    // leaves its count unchanged.
    if (auto old = mask_.lock()) --old->maskedCount_;
    mask_ = mask;
    if (mask) ++mask->maskedCount_;
}

bool DisplayObject::hitTestLocal(Point local) const {
    return localBounds().contains(local);
}

bool DisplayObject::tweenGet(TweenProperty property, double& value) const {
    switch (property) {
        case TweenProperty::X:
            value = x_;
            return true;
        case TweenProperty::Y:
            value = y_;
            return true;
        case TweenProperty::ScaleX:
            value = scaleX_;
            return true;
        case TweenProperty::ScaleY:
            value = scaleY_;
            return true;
        case TweenProperty::Rotation:
            value = rotation_;
            return true;
        case TweenProperty::Alpha:
        case TweenProperty::AutoAlpha:
            value = alpha_;
            return true;
        default:
            return false;
    }
}

void DisplayObject::tweenSet(TweenProperty property, double value) {
    switch (property) {
        case TweenProperty::X:
            setX(value);
            break;
        case TweenProperty::Y:
            setY(value);
            break;
        case TweenProperty::ScaleX:
            setScaleX(value);
            break;
        case TweenProperty::ScaleY:
            setScaleY(value);
            break;
        // A tween passes through every angle: no wrapping until it lands.
        case TweenProperty::Rotation:
            rotation_ = value;
            matrixDirty_ = true;
            break;
        case TweenProperty::Alpha:
            alpha_ = value;
            break;
        case TweenProperty::AutoAlpha:
            // Visibility follows the opacity, so an object faded to 0 also drops out of its
            // container's hitTestLocal.
            alpha_ = value;
            visible_ = value > 0;
            break;
        default:
            break;
    }
}

void DisplayObject::refreshFrames() {
    const bool needs = needsFrames();
    if (needs == framedSelf_) return;
    framedSelf_ = needs;
    // Only a change gets this far, so an object is counted once. Without a parent just the flag
    // changes; addChildAt adds the count when the object joins a container.
    if (parent_) parent_->addFramedBelow(needs ? 1 : -1);
}

void DisplayObject::addFramedBelow(int delta) {
    for (DisplayObject* node = this; node; node = node->parent_) node->framedBelow_ += delta;
}

std::vector<std::shared_ptr<EventDispatcher>> DisplayObject::bubblePath() {
    std::vector<std::shared_ptr<EventDispatcher>> path;
    // Nearest parent first. The shared pointers keep the ancestors alive while the path is held,
    // and shared_from_this requires each ancestor to be owned by a shared_ptr.
    for (DisplayObject* p = parent_; p; p = p->parent_) path.push_back(p->shared_from_this());
    return path;
}

}  // namespace platform
