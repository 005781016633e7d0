/*
 * Keeps a bitmap's finer pictures sorted by density through putFiner, one entry per density, so
 * that pictureFor can try them coarsest first and stop at the first one fine enough for the drawn
 * scale.
 */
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
    putFiner({density, std::move(data), {}});
}

void Bitmap::addDensity(int density, PictureMaker make) {
    if (density < 2 || !make) return;
    putFiner({density, nullptr, std::move(make)});
}

void Bitmap::putFiner(Finer finer) {
    auto at = std::find_if(finer_.begin(), finer_.end(),
                           [&finer](const Finer& f) { return f.density >= finer.density; });
    if (at != finer_.end() && at->density == finer.density) {
        *at = std::move(finer);
    } else {
        finer_.insert(at, std::move(finer));
    }
}

Bitmap::Picture Bitmap::pictureFor(double drawnScale) const {
    Picture picture{data_.get(), 1};
    if (drawnScale <= 1 + kScaleTolerance) return picture;
    // With densities 2 and 4, a drawn scale of 1.5 stops at 2, 3 goes on to 4, and 5 runs off the
    // end and keeps 4. Going on to 4 also makes the picture of 2.
    for (Finer& f : finer_) {
        if (f.make) {
            f.data = f.make();
            // Cleared even when the maker returned null, so it runs once and the entry is skipped
            // from then on.
            f.make = nullptr;
        }
        if (!f.data) continue;
        picture = {f.data.get(), f.density};
        if (f.density + kScaleTolerance >= drawnScale) break;
    }
    return picture;
}

}  // namespace platform
