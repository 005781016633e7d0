/*
 * Rectangles are stored as a corner and a size; the edges are derived when needed, and combining
 * two rectangles works on edges before converting back to a size. Right and bottom edges are
 * exclusive, so neighbours that merely touch share no point.
 */
#pragma once

#include <algorithm>

#include "platform/geom/Point.h"

namespace platform {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() &&
               o.y < bottom();
    }
    Rect intersection(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Touching counts as no overlap: x from 0 to 10 against 10 to 20 gives l = r = 10, hence
        // the all-zero rectangle.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    // The union of two rectangles; an empty one adds nothing.
    Rect united(const Rect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
