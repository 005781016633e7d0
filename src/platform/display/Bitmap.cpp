#include "platform/display/Bitmap.h"

#include <algorithm>

namespace platform {

namespace {

// A drawn scale this close to a density comes from rounding in the matrices.
constexpr double kScaleTolerance = 1e-6;

}  // namespace

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    data_ = std::move(data);
    finer_.clear();
}

void Bitmap::addDensity(int density, std::shared_ptr<BitmapData> data) {
    if (density < 2 || !data) return;
    auto at = std::find_if(finer_.begin(), finer_.end(),
                           [density](const Finer& f) { return f.density >= density; });
    if (at != finer_.end() && at->density == density) {
        at->data = std::move(data);
    } else {
        finer_.insert(at, {density, std::move(data)});
    }
}

Bitmap::Picture Bitmap::pictureFor(double drawnScale) const {
    Picture picture{data_.get(), 1};
    if (drawnScale <= 1 + kScaleTolerance) return picture;
    for (const Finer& f : finer_) {
        picture = {f.data.get(), f.density};
        if (f.density + kScaleTolerance >= drawnScale) break;
    }
    return picture;
}

}  // namespace platform
