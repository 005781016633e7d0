#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rect.h"

namespace platform {

class DisplayObject;

// A picture in memory: 32-bit pixels, premultiplied ARGB as cairo keeps them. An opaque bitmap
// ignores alpha; a transparent one starts fully transparent unless given a fill colour.
class BitmapData {
public:
    // fillArgb is 0xAARRGGBB (not premultiplied).
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rect rect() const { return {0, 0, double(width_), double(height_)}; }
    cairo_surface_t* surface() const { return surface_; }
    std::uint8_t* data() const;
    int stride() const;

    // 0xAARRGGBB, not premultiplied; 0 outside the bitmap.
    std::uint32_t getPixel32(int px, int py) const;
    void setPixel32(int px, int py, std::uint32_t argb);
    void fillRect(const Rect& area, std::uint32_t argb);

    // Copies a rectangle of another bitmap; with mergeAlpha the source is blended over
    // (source-over), otherwise its pixels replace the destination's.
    void copyPixels(const BitmapData& source, const Rect& sourceRect, Point destination,
                    bool mergeAlpha = true);
    // Draws a display object (with its children) or a bitmap through a matrix, clipped to a
    // rectangle of this bitmap when one is given.
    void draw(const DisplayObject& source, const Matrix& matrix = {}, const Rect* clip = nullptr,
              bool smoothing = true);
    void draw(const BitmapData& source, const Matrix& matrix = {}, const Rect* clip = nullptr,
              bool smoothing = true);

    bool writePng(const std::string& path) const;
    static std::shared_ptr<BitmapData> readPng(const std::string& path);

    // Tells cairo that code changed the pixels behind its back.
    void markDirty() const;

private:
    explicit BitmapData(cairo_surface_t* adopted);
    int width_;
    int height_;
    bool transparent_;
    cairo_surface_t* surface_;
};

}  // namespace platform
