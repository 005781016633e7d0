#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/graphics/BitmapData.h"

namespace platform {

// A leaf that shows a bitmap at its own origin. It may also hold finer pictures of the same
// content (a text baked at twice the size), which the renderer draws instead where the frame
// scales the bitmap up, so it stays sharp.
class Bitmap : public DisplayObject {
public:
    // A picture with density pixels for each pixel of the bitmap, along each axis.
    struct Picture {
        const BitmapData* data;
        int density;
    };

    Bitmap() = default;
    explicit Bitmap(std::shared_ptr<BitmapData> data, bool smoothing = true)
        : data_(std::move(data)), smoothing_(smoothing) {}

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }

    // Adds a finer picture (density 2 or more), replacing one of the same density. Setting the
    // bitmap data drops them.
    void addDensity(int density, std::shared_ptr<BitmapData> data);
    // The same with a picture made the first time a frame draws the bitmap that large; nothing
    // made is drawn as if there were no such density.
    using PictureMaker = std::function<std::shared_ptr<BitmapData>()>;
    void addDensity(int density, PictureMaker make);
    // What to draw at a drawn scale: the coarsest picture at least that fine, else the finest.
    Picture pictureFor(double drawnScale) const;

    Rect localBounds() const override { return data_ ? data_->rect() : Rect{}; }

private:
    struct Finer {
        int density;
        std::shared_ptr<BitmapData> data;
        PictureMaker make;  // until it has made the data
    };
    void putFiner(Finer finer);

    std::shared_ptr<BitmapData> data_;
    mutable std::vector<Finer> finer_;  // by density, coarsest first
    bool smoothing_ = true;
};

}  // namespace platform
