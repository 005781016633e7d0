/*
 * Art is drawn into an ARGB image whose corner lies on a whole pixel, then kept with a pattern and
 * a coverage measurement for compositing. create() renders the art itself, while turned()
 * resamples a picture that already exists. Both give nullptr when the byte limit is exceeded or
 * cairo can't make the surface; otherwise the private constructor takes over the finished surface.
 */
#include "platform/graphics/ArtRaster.h"

#include <cmath>

namespace platform {

namespace {

// Bounds that are whole pixels up to rounding noise must not grow by a pixel.
constexpr double kEdgeTolerance = 1e-6;

}  // namespace

std::unique_ptr<ArtRaster> ArtRaster::create(const Art& art, double scaleX, double scaleY,
                                             std::size_t maxBytes) {
    Rect b = art.bounds();
    // Edges move inwards by the tolerance before rounding outwards: a left edge of 2.9999999 gives
    // 3 rather than 2, while 2.5 still gives 2.
    double left = std::floor(b.x * scaleX + kEdgeTolerance);
    double top = std::floor(b.y * scaleY + kEdgeTolerance);
    double right = std::ceil(b.right() * scaleX - kEdgeTolerance);
    double bottom = std::ceil(b.bottom() * scaleY - kEdgeTolerance);
    double w = right - left, h = bottom - top;
    // The negated test also refuses NaN sizes. Limits are checked as doubles, before the casts to
    // int; 32767 is the longest image side cairo accepts.
    if (!(w > 0 && h > 0) || w * h * 4 > double(maxBytes) || w > 32767 || h > 32767) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    // The transform set last applies first: the art is scaled, then shifted so that (left, top)
    // falls on pixel (0, 0).
    cairo_translate(cr, -left, -top);
    cairo_scale(cr, scaleX, scaleY);
    art.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return std::unique_ptr<ArtRaster>(new ArtRaster(surface, int(left), int(top)));
}

std::unique_ptr<ArtRaster> ArtRaster::turned(const ArtRaster& upright, const Matrix& unit,
                                             std::size_t maxBytes) {
    // Placing the picture at its own origin makes unit turn it about the art's origin, not about
    // the picture's corner.
    Rect source{double(upright.originX_), double(upright.originY_), double(upright.width_),
                double(upright.height_)};
    Rect area = unit.applyToRect(source);
    // Filtering spreads the edge by up to half a pixel.
    double left = std::floor(area.x - 0.5), top = std::floor(area.y - 0.5);
    double w = std::ceil(area.right() + 0.5) - left, h = std::ceil(area.bottom() + 0.5) - top;
    if (w * h * 4 > double(maxBytes)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -left, -top);
    cairo_matrix_t m{unit.a, unit.b, unit.c, unit.d, unit.tx, unit.ty};
    cairo_transform(cr, &m);
    cairo_set_source_surface(cr, upright.surface_, upright.originX_, upright.originY_);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return std::unique_ptr<ArtRaster>(new ArtRaster(surface, int(left), int(top)));
}

// Members initialise in declaration order, so height_ is ready for bytes_ and coverage_. The
// surface must already be drawn and flushed, because its pixels are measured here.
ArtRaster::ArtRaster(cairo_surface_t* surface, int originX, int originY)
    : surface_(surface),
      pattern_(cairo_pattern_create_for_surface(surface)),
      originX_(originX),
      originY_(originY),
      width_(cairo_image_surface_get_width(surface)),
      height_(cairo_image_surface_get_height(surface)),
      bytes_(std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(height_)),
      coverage_(ImageCoverage::measure(cairo_image_surface_get_data(surface),
                                       cairo_image_surface_get_stride(surface), width_, height_)) {}

ArtRaster::~ArtRaster() {
    cairo_pattern_destroy(pattern_);
    cairo_surface_destroy(surface_);
}

}  // namespace platform
