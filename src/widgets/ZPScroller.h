#pragma once

#include <memory>
#include <optional>

#include "platform/display/Clip.h"
#include "platform/display/ScrollView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/TouchEvent.h"
#include "platform/events/WheelEvent.h"
#include "widgets/ZPBaseClipButton.h"

// A scroll view paged along one axis by two arrow buttons: one toward the start (left or up),
// one toward the end (right or down). The editor's placeholder `zpScrollView` gives the
// viewport's place and size. An arrow is enabled exactly while the view can go its way; the
// mouse wheel presses the arrows, and a scroller that drags follows a touch that moves more
// than a few pixels along its axis.
class ZPScroller : public platform::Clip {
public:
    ~ZPScroller() override;

    void onCreated() override;

    // The view's content; a new one starts at the beginning. None empties the view.
    void zpSetContent(std::shared_ptr<platform::DisplayObject> content);
    platform::ScrollView* scrollView() const { return view_.get(); }

    // Pixels one arrow press scrolls.
    int msScrollStep = 10;

    // A touch that moves farther than this along the axis scrolls instead of tapping.
    static constexpr double DRAG_THRESHOLD = 10;
    static constexpr double SCROLL_SECONDS = 0.5;

protected:
    enum class Axis { Horizontal, Vertical };
    struct Layout {
        Axis axis;
        const char* backArrowName;
        const char* onArrowName;
        // Whether the wheel scrolls it anywhere over it, or only over its arrows.
        bool wheelAnywhere;
        bool dragsToScroll;
    };
    explicit ZPScroller(Layout layout) : layout_(layout) {}

private:
    void takeOverPlaceholder();
    void bindArrow(ZPBaseClipButton* arrow, int direction);
    // One press: the view tweens one step from `from` toward the start (-1) or the end (+1).
    void press(int direction, double from);
    void showArrowsFor(double target);
    double position() const;
    double largestPosition() const;
    void setScrollPosition(double value);

    void onWheel(platform::WheelEvent& event);
    bool isOverArrows(platform::Point stagePoint) const;
    void onTouchBegin(platform::TouchEvent& event);
    void onDragMove(platform::TouchEvent& event);
    void stopTrackingTouch();
    double alongAxis(platform::Point stagePoint) const;

    Layout layout_;
    std::shared_ptr<platform::ScrollView> view_;
    ZPBaseClipButton* backArrow_ = nullptr;
    ZPBaseClipButton* onArrow_ = nullptr;
    // Where the running scroll tween goes, so the wheel's notches add up.
    std::optional<double> scrollTarget_;
    double wheelNotches_ = 0;

    struct TouchTrack {
        int id = 0;
        double startAlong = 0;
        double startPosition = 0;
        bool dragging = false;
        platform::Subscription moveListener;
        platform::Subscription endListener;
    };
    std::optional<TouchTrack> track_;
};
