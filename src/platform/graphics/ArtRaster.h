#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>

#include "platform/display/Art.h"
#include "platform/geom/Matrix.h"
#include "platform/graphics/ImageCoverage.h"

namespace platform {

// A piece of art rasterised once at one scale. Pixel (0, 0) of the picture sits at
// (originX, originY) in the art's scaled space, a whole-pixel position, so a picture blitted at
// whole pixels reproduces the art exactly.
class ArtRaster {
public:
    // nullptr when the art is empty at that scale or its picture would exceed maxBytes.
    static std::unique_ptr<ArtRaster> create(const Art& art, double scaleX, double scaleY,
                                             std::size_t maxBytes);
    // An upright picture turned (and perhaps mirrored) by unit about the art's origin, filtered
    // once here instead of every frame.
    static std::unique_ptr<ArtRaster> turned(const ArtRaster& upright, const Matrix& unit,
                                             std::size_t maxBytes);
    ~ArtRaster();
    ArtRaster(const ArtRaster&) = delete;
    ArtRaster& operator=(const ArtRaster&) = delete;

    // A pattern over the picture, kept so compositing allocates nothing.
    cairo_pattern_t* pattern() const { return pattern_; }
    int originX() const { return originX_; }
    int originY() const { return originY_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const ImageCoverage& coverage() const { return coverage_; }
    std::size_t bytes() const { return bytes_; }

private:
    ArtRaster(cairo_surface_t* surface, int originX, int originY);

    cairo_surface_t* surface_;
    cairo_pattern_t* pattern_;
    int originX_, originY_, width_, height_;
    std::size_t bytes_;
    ImageCoverage coverage_;
};

}  // namespace platform
