#pragma once

#include <functional>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"

// A passing touch of presentation (a sparkle, a flash) that lives for a number of the stage's
// frames and then takes itself off its parent. Only its own frames end it, so no stopped tween
// or timer can leave it behind; it takes no touches.
class ZPFrameEffect : public platform::DisplayObjectContainer {
public:
    // Called each frame with the effect and the frame's number from 1; `onEnd` once, just before
    // it leaves.
    using FrameStep = std::function<void(ZPFrameEffect& self, int frame)>;
    using End = std::function<void()>;

    ZPFrameEffect(std::shared_ptr<platform::DisplayObject> content, int frames,
                  FrameStep onFrame = {}, End onEnd = {});

    // Plays again from its first frame.
    void restart() { frame_ = 0; }
    int frame() const { return frame_; }
    int frames() const { return frames_; }

    void advanceFrame() override;

protected:
    bool needsFrames() const override { return true; }

private:
    int frames_;
    int frame_ = 0;
    FrameStep onFrame_;
    End onEnd_;
};
