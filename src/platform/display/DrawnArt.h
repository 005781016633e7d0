/*
 * Keeps primitives in the order they were added, which is also the painting order. Each adding
 * method returns the object itself, so calls can be chained.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Art.h"

namespace platform {

// Art drawn by code from a few primitives; colours are 0xAARRGGBB, 0 meaning "none".
class DrawnArt : public Art {
public:
    enum class Kind { Rect, RoundedRect, Ellipse };
    struct Primitive {
        Kind kind = Kind::Rect;
        Rect area;
        std::uint32_t fill = 0;
        std::uint32_t line = 0;
        // Has an effect only when line is not 0.
        double lineWidth = 1;
        // Read only for RoundedRect, and limited to half the shorter side when traced.
        double radius = 0;
    };

    DrawnArt& rect(const Rect& area, std::uint32_t fill, std::uint32_t line = 0,
                   double lineWidth = 1);
    DrawnArt& roundedRect(const Rect& area, double radius, std::uint32_t fill,
                          std::uint32_t line = 0, double lineWidth = 1);
    DrawnArt& ellipse(const Rect& area, std::uint32_t fill, std::uint32_t line = 0,
                      double lineWidth = 1);

    Rect bounds() const override;
    void draw(cairo_t* cr) const override;
    bool isOpaque() const override;

private:
    std::vector<Primitive> primitives_;
};

}  // namespace platform
