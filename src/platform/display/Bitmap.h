#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/graphics/BitmapData.h"

namespace platform {

// A leaf that shows a bitmap at its own origin.
class Bitmap : public DisplayObject {
public:
    Bitmap() = default;
    explicit Bitmap(std::shared_ptr<BitmapData> data, bool smoothing = true)
        : data_(std::move(data)), smoothing_(smoothing) {}

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data) { data_ = std::move(data); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }

    Rect localBounds() const override { return data_ ? data_->rect() : Rect{}; }

private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_ = true;
};

}  // namespace platform
