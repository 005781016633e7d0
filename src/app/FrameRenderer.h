#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/app/Stage.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/Letterbox.h"
#include "platform/graphics/Renderer.h"

// Draws the stage into a frame, keeping the rasterised art between frames. The stage keeps its
// own coordinates; the frame is drawn at the scale it is shown at, so vector art is rasterised
// for that scale instead of being stretched. The frame is reallocated only when its size
// changes.
class FrameRenderer {
public:
    explicit FrameRenderer(const platform::Stage& stage) : stage_(stage) {}

    // The stage at a scale of its size (1: its own size).
    const platform::BitmapData& renderFrame(double scale = 1) {
        int width = std::max(1, int(std::lround(stage_.width() * scale)));
        int height = std::max(1, int(std::lround(stage_.height() * scale)));
        return renderFrame(platform::Letterbox{0, 0, width, height, scale});
    }

    // The stage as it fills the letterboxed part of an output.
    const platform::BitmapData& renderFrame(const platform::Letterbox& place) {
        if (!frame_ || frame_->width() != place.width || frame_->height() != place.height) {
            frame_ = std::make_unique<platform::BitmapData>(place.width, place.height, false);
        }
        renderer_.render(*stage_.root(), *frame_,
                         platform::Matrix::scaling(place.scale, place.scale));
        return *frame_;
    }

    // Rasterises ahead, on a few threads, the art of the next frame drawn into that place.
    void warm(const platform::Letterbox& place) {
        renderer_.warm(*stage_.root(), place.width, place.height,
                       platform::Matrix::scaling(place.scale, place.scale));
    }

private:
    const platform::Stage& stage_;
    platform::Renderer renderer_;
    std::unique_ptr<platform::BitmapData> frame_;
};
