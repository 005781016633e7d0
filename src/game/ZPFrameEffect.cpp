/*
 * Counts stage frames, running a step callback on the earlier ones and, on the last, an end
 * callback before leaving its parent.
 */
#include "game/ZPFrameEffect.h"

#include <utility>

ZPFrameEffect::ZPFrameEffect(std::shared_ptr<platform::DisplayObject> content, int frames,
                             FrameStep onFrame, End onEnd)
    : frames_(frames), onFrame_(std::move(onFrame)), onEnd_(std::move(onEnd)) {
    setMouseEnabled(false);
    setMouseChildren(false);
    refreshFrames();
    if (content) addChild(std::move(content));
}

void ZPFrameEffect::advanceFrame() {
    DisplayObjectContainer::advanceFrame();
    ++frame_;
    // With frames_ at 3, the step runs for frames 1 and 2, and the third ends the effect.
    if (frame_ < frames_) {
        if (onFrame_) onFrame_(*this, frame_);
        return;
    }
    if (onEnd_) onEnd_();
    // The parent's walk keeps this effect alive until it returns.
    if (platform::DisplayObjectContainer* p = parent()) p->removeChild(this);
}
