#pragma once

#include "platform/app/Stage.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/Renderer.h"

// Draws the stage into a frame of the stage's size, keeping the rasterised art between frames.
class FrameRenderer {
public:
    explicit FrameRenderer(const platform::Stage& stage)
        : stage_(stage), frame_(stage.width(), stage.height(), false) {}

    // Rasterises the art of the next frame ahead, on a few threads.
    void warm() { renderer_.warm(*stage_.root(), frame_.width(), frame_.height()); }

    const platform::BitmapData& renderFrame() {
        renderer_.render(*stage_.root(), frame_);
        return frame_;
    }

private:
    const platform::Stage& stage_;
    platform::Renderer renderer_;
    platform::BitmapData frame_;
};
