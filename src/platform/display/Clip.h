#pragma once

#include <memory>

#include "platform/display/ClipDefinition.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Library;

// A container with numbered pages (from 1). Showing a page creates that page's children
// afresh, except those whose placement spans both pages, which keep their instance.
class Clip : public DisplayObjectContainer {
public:
    static constexpr const char* ANIMATION_COMPLETE = "animationComplete";

    Clip() = default;

    // Gives the clip its pages and enters the first one; called by the library when it creates
    // an instance, before onCreated.
    void applyDefinition(std::shared_ptr<const ClipDefinition> definition, Library* library);
    // Called once the clip has its children: game classes find their named children here.
    virtual void onCreated() {}

    int currentPage() const { return currentPage_; }
    int totalPages() const { return definition_ ? definition_->pageCount : 1; }
    bool isPlaying() const { return playing_; }

    // Shows a page and stays there. Out-of-range pages are clamped.
    void gotoAndStop(int page);
    void gotoAndPlay(int page);
    void play() { setPlaying(totalPages() > 1); }
    void stop() { setPlaying(false); }
    // Stops this clip and every clip nested in it.
    void stopAll();
    bool loops() const { return definition_ ? definition_->loop : true; }

    void advanceFrame() override;

protected:
    bool needsFrames() const override { return playing_; }

private:
    void setPlaying(bool playing) {
        playing_ = playing;
        refreshFrames();
    }
    void enterPage(int page);
    std::shared_ptr<DisplayObject> instantiate(const Placement& placement) const;
    int insertionIndexFor(std::size_t placementIndex) const;
    void applyMasks();

    std::shared_ptr<const ClipDefinition> definition_;
    Library* library_ = nullptr;
    int currentPage_ = 1;
    bool playing_ = false;
    // The instance each placement currently has on stage, if any.
    std::vector<std::weak_ptr<DisplayObject>> placed_;
};

}  // namespace platform
