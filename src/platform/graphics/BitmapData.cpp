/*
 * Pixel access, fills, copies and drawing act on one cairo image surface that the bitmap owns.
 * Callers give colours with plain alpha; direct pixel access converts them to and from the
 * premultiplied form, while cairo converts fill colours itself. Fills and copies round their
 * rectangles to pixel edges and cut them to the bitmap. Direct access keeps to an order of flush,
 * read or write, then mark dirty after a write, so that cairo and the code see the same pixels. A
 * bitmap copied or drawn onto itself is read through a temporary snapshot.
 */
#include "platform/graphics/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/Renderer.h"

namespace platform {

namespace {

// Channels round to the nearest value: 0x80ff0000 becomes 0x80800000, since (255 * 128 + 127) /
// 255 is 128.
std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 0xff) return argb;
    if (a == 0) return 0;
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale((argb >> 16) & 0xff) << 16 | scale((argb >> 8) & 0xff) << 8 |
           scale(argb & 0xff);
}

// Low alpha keeps little colour, so a round trip is not exact: channel 200 at alpha 1 is stored as
// 1 and comes back as 255. The cap handles stored channels larger than their alpha.
std::uint32_t unpremultiply(std::uint32_t pixel) {
    std::uint32_t a = pixel >> 24;
    if (a == 0xff) return pixel;
    if (a == 0) return 0;
    auto scale = [a](std::uint32_t c) {
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
    };
    return a << 24 | scale((pixel >> 16) & 0xff) << 16 | scale((pixel >> 8) & 0xff) << 8 |
           scale(pixel & 0xff);
}

// Cairo expects a colour that is not premultiplied here, so argb must not go through premultiply()
// first.
void setSourceArgb(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                          (argb & 0xff) / 255.0, (argb >> 24) / 255.0);
}

// Bitmap operations work on whole pixels: edges round to the nearest one.
struct PixelRect {
    // x1 and y1 are exclusive. Intersecting disjoint rectangles leaves crossed edges, so empty()
    // has to be checked before a width or height is taken.
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect intersected(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

PixelRect toPixels(const Rect& r) {
    return {int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.right())),
            int(std::lround(r.bottom()))};
}

cairo_matrix_t toCairo(const Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      transparent_(transparent),
      surface_(cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                          width_, height_)) {
    // A new cairo image is zeroed, so only a transparent bitmap with colour 0 can skip the fill.
    if (!transparent_ || fillArgb != 0) fillRect(rect(), fillArgb);
}

// Takes over the caller's reference, which the destructor releases.
BitmapData::BitmapData(cairo_surface_t* adopted)
    : width_(cairo_image_surface_get_width(adopted)),
      height_(cairo_image_surface_get_height(adopted)),
      transparent_(cairo_image_surface_get_format(adopted) != CAIRO_FORMAT_RGB24),
      surface_(adopted) {}

BitmapData::~BitmapData() {
    cairo_surface_destroy(surface_);
}

// The flush finishes pending cairo drawing before the pixels are touched directly. After writing
// through this pointer, markDirty() must be called.
std::uint8_t* BitmapData::data() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int BitmapData::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

std::uint32_t BitmapData::getPixel32(int px, int py) const {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return 0;
    std::uint32_t pixel;
    // The offset is computed in ptrdiff_t so that large bitmaps don't overflow int, and memcpy
    // reads the pixel without aliasing trouble.
    std::memcpy(&pixel, data() + std::ptrdiff_t(py) * stride() + std::ptrdiff_t(px) * 4, 4);
    return transparent_ ? unpremultiply(pixel) : (0xff000000 | pixel);
}

void BitmapData::setPixel32(int px, int py, std::uint32_t argb) {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
    // An opaque bitmap discards the given alpha and stores the colour unscaled.
    std::uint32_t pixel = transparent_ ? premultiply(argb) : (0xff000000 | argb);
    std::memcpy(data() + std::ptrdiff_t(py) * stride() + std::ptrdiff_t(px) * 4, &pixel, 4);
    cairo_surface_mark_dirty_rectangle(surface_, px, py, 1, 1);
}

void BitmapData::fillRect(const Rect& area, std::uint32_t argb) {
    PixelRect r = toPixels(area).intersected({0, 0, width_, height_});
    if (r.empty()) return;
    cairo_t* cr = cairo_create(surface_);
    // Replacing instead of blending lets a fill with 0 clear pixels to transparent; blending would
    // leave them unchanged.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setSourceArgb(cr, transparent_ ? argb : (0xff000000 | argb));
    cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    cairo_fill(cr);
    cairo_destroy(cr);
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect, Point destination,
                            bool mergeAlpha) {
    PixelRect from = toPixels(sourceRect).intersected({0, 0, source.width_, source.height_});
    if (from.empty()) return;
    // Where the source area lands, keeping the offset of any part cut off at the source's edge.
    int dx = int(std::lround(destination.x)) + from.x0 - int(std::lround(sourceRect.x));
    // With a source y of -5 and a destination y of 10, from.y0 is cut to 0 and dy becomes 15, so
    // the first existing row lands where it would have without the cut.
    int dy = int(std::lround(destination.y)) + from.y0 - int(std::lround(sourceRect.y));
    PixelRect to = PixelRect{dx, dy, dx + from.x1 - from.x0, dy + from.y1 - from.y0}.intersected(
        {0, 0, width_, height_});
    if (to.empty()) return;

    cairo_surface_t* pixels = source.surface_;
    // This is where the source's pixel (0, 0) would fall, which puts its pixel (from.x0, from.y0)
    // on (dx, dy).
    int originX = dx - from.x0, originY = dy - from.y0;
    // Copying within one bitmap reads from a snapshot so overlapping areas stay intact.
    if (&source == this) {
        pixels =
            cairo_surface_create_similar_image(surface_, cairo_image_surface_get_format(surface_),
                                               from.x1 - from.x0, from.y1 - from.y0);
        cairo_t* copy = cairo_create(pixels);
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(copy, surface_, -from.x0, -from.y0);
        cairo_paint(copy);
        cairo_destroy(copy);
        // The snapshot holds just the source area, so its own pixel (0, 0) belongs at (dx, dy).
        originX = dx;
        originY = dy;
    }
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, mergeAlpha ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, pixels, originX, originY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    // The rectangle limits the operator to the target area. A plain paint with SOURCE would also
    // clear the pixels around it.
    cairo_rectangle(cr, to.x0, to.y0, to.x1 - to.x0, to.y1 - to.y0);
    cairo_fill(cr);
    cairo_destroy(cr);
    if (pixels != source.surface_) cairo_surface_destroy(pixels);
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const Rect* clip,
                      bool smoothing) {
    Renderer::shared().draw(source, *this, matrix, clip, smoothing);
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const Rect* clip,
                      bool smoothing) {
    cairo_surface_t* pixels = source.surface_;
    // Drawing onto itself needs a copy of the whole bitmap, because the matrix may read a pixel
    // after it has been overwritten.
    if (&source == this) {
        pixels = cairo_surface_create_similar_image(
            surface_, cairo_image_surface_get_format(surface_), width_, height_);
        cairo_t* copy = cairo_create(pixels);
        cairo_set_source_surface(copy, surface_, 0, 0);
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_paint(copy);
        cairo_destroy(copy);
    }
    cairo_t* cr = cairo_create(surface_);
    // The clip is set before the transform, so it stays in this bitmap's pixels and does not turn
    // or scale with the source.
    if (clip) {
        PixelRect r = toPixels(*clip);
        cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        cairo_clip(cr);
    }
    cairo_matrix_t m = toCairo(matrix);
    cairo_transform(cr, &m);
    cairo_set_source_surface(cr, pixels, 0, 0);
    // A pure translation skips smoothing even at a fractional offset, which keeps the pixels
    // sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing && !matrix.isTranslationOnly()
                                                       ? CAIRO_FILTER_BILINEAR
                                                       : CAIRO_FILTER_FAST);
    cairo_rectangle(cr, 0, 0, source.width_, source.height_);
    cairo_fill(cr);
    cairo_destroy(cr);
    if (pixels != source.surface_) cairo_surface_destroy(pixels);
}

bool BitmapData::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::shared_ptr<BitmapData> BitmapData::readPng(const std::string& path) {
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports failure through an error surface rather than a null pointer, and that surface
    // is released like any other.
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    cairo_format_t format = cairo_image_surface_get_format(loaded);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        // Grey or deep images become ordinary 32-bit pixels.
        cairo_surface_t* converted =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(loaded),
                                       cairo_image_surface_get_height(loaded));
        cairo_t* cr = cairo_create(converted);
        cairo_set_source_surface(cr, loaded, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(loaded);
        loaded = converted;
    }
    return std::shared_ptr<BitmapData>(new BitmapData(loaded));
}

// Needed after writes through data(), since cairo may otherwise go on using what it knew of the
// old pixels.
void BitmapData::markDirty() const {
    cairo_surface_mark_dirty(surface_);
}

}  // namespace platform
