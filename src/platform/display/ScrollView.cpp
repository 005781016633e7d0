/*
 * Shows a window onto one content object by moving the content to the negative of the scroll
 * position and masking it to the viewport. Positions are clamped against the content's measured
 * size before placeContent applies them, and tweens go through the same setters. Nothing here
 * watches the content's size, so refresh has to be called after it changes.
 */
#include "platform/display/ScrollView.h"

#include <algorithm>

#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"

namespace platform {

namespace {

std::shared_ptr<DisplayObject> maskOfSize(double w, double h) {
    auto art = std::make_shared<DrawnArt>();
    art->rect({0, 0, w, h}, 0xff000000);
    return std::make_shared<Shape>(art);
}

}  // namespace

ScrollView::ScrollView(double viewportWidth, double viewportHeight)
    : viewportWidth_(viewportWidth), viewportHeight_(viewportHeight) {
    viewportMask_ = maskOfSize(viewportWidth, viewportHeight);
    addChild(viewportMask_);
}

void ScrollView::setViewportSize(double w, double h) {
    viewportWidth_ = w;
    viewportHeight_ = h;
    removeChild(viewportMask_.get());
    // The mask is replaced, not resized, so the content must be pointed at the new one.
    viewportMask_ = maskOfSize(w, h);
    addChild(viewportMask_);
    if (content_) content_->setMask(viewportMask_);
    refresh();
}

void ScrollView::setContent(std::shared_ptr<DisplayObject> content) {
    if (content_) {
        // The outgoing content may live on elsewhere, so it must not keep this view's mask.
        content_->setMask(nullptr);
        removeChild(content_.get());
    }
    content_ = std::move(content);
    if (content_) {
        // Index 1 keeps the content above the background, which sits at 0.
        addChildAt(content_, background_ ? 1 : 0);
        content_->setMask(viewportMask_);
    }
    // The scroll position carries over to the new content, cut to its limits; without content it
    // returns to 0.
    refresh();
}

void ScrollView::setBackground(std::shared_ptr<DisplayObject> background) {
    if (background_) removeChild(background_.get());
    background_ = std::move(background);
    if (background_) addChildAt(background_, 0);
}

double ScrollView::maxScrollH() const {
    if (!content_) return 0;
    // Measured through the content's own matrix so that its scale counts: content 300 wide at
    // scale 2 in a viewport of 200 can scroll by 400.
    Rect r = content_->localMatrix().applyToRect(content_->localBounds());
    return std::max(0.0, r.width - viewportWidth_);
}

double ScrollView::maxScrollV() const {
    if (!content_) return 0;
    Rect r = content_->localMatrix().applyToRect(content_->localBounds());
    return std::max(0.0, r.height - viewportHeight_);
}

void ScrollView::setScrollH(double v) {
    scrollH_ = std::clamp(v, 0.0, maxScrollH());
    placeContent();
}

void ScrollView::setScrollV(double v) {
    scrollV_ = std::clamp(v, 0.0, maxScrollV());
    placeContent();
}

void ScrollView::refresh() {
    scrollH_ = std::clamp(scrollH_, 0.0, maxScrollH());
    scrollV_ = std::clamp(scrollV_, 0.0, maxScrollV());
    placeContent();
}

void ScrollView::placeContent() {
    // This overwrites any position the content was given from outside.
    if (content_) content_->setPosition(-scrollH_, -scrollV_);
}

Rect ScrollView::localBounds() const {
    // The viewport alone, so content reaching beyond it doesn't enlarge the view.
    return {0, 0, viewportWidth_, viewportHeight_};
}

bool ScrollView::tweenGet(TweenProperty property, double& value) const {
    if (property == TweenProperty::ScrollH) {
        value = scrollH_;
        return true;
    }
    if (property == TweenProperty::ScrollV) {
        value = scrollV_;
        return true;
    }
    return DisplayObjectContainer::tweenGet(property, value);
}

void ScrollView::tweenSet(TweenProperty property, double value) {
    if (property == TweenProperty::ScrollH) return setScrollH(value);
    if (property == TweenProperty::ScrollV) return setScrollV(value);
    DisplayObjectContainer::tweenSet(property, value);
}

}  // namespace platform
