#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// A viewport of fixed size over one content object, with a scroll position per axis between 0
// and the largest position the content's size allows.
class ScrollView : public DisplayObjectContainer {
public:
    ScrollView(double viewportWidth, double viewportHeight);

    double viewportWidth() const { return viewportWidth_; }
    double viewportHeight() const { return viewportHeight_; }
    void setViewportSize(double w, double h);

    // The content replaces the previous one; nullptr empties the view.
    void setContent(std::shared_ptr<DisplayObject> content);
    DisplayObject* content() const { return content_.get(); }
    // The picture behind the content; nullptr for none.
    void setBackground(std::shared_ptr<DisplayObject> background);
    DisplayObject* background() const { return background_.get(); }

    double scrollH() const { return scrollH_; }
    double scrollV() const { return scrollV_; }
    void setScrollH(double v);
    void setScrollV(double v);
    double maxScrollH() const;
    double maxScrollV() const;
    // Measures the content again, keeping the positions within the new limits.
    void refresh();

    Rect localBounds() const override;
    bool tweenGet(TweenProperty property, double& value) const override;
    void tweenSet(TweenProperty property, double value) override;

private:
    void placeContent();
    double viewportWidth_, viewportHeight_;
    double scrollH_ = 0, scrollV_ = 0;
    std::shared_ptr<DisplayObject> content_;
    std::shared_ptr<DisplayObject> background_;
    std::shared_ptr<DisplayObject> viewportMask_;
};

}  // namespace platform
