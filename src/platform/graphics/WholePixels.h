#pragma once

#include <cmath>

#include "platform/geom/Rect.h"

namespace platform {

// The whole pixels a rectangle touches.
inline Rect outwardPixels(const Rect& r) {
    double x0 = std::floor(r.x), y0 = std::floor(r.y);
    return {x0, y0, std::ceil(r.right()) - x0, std::ceil(r.bottom()) - y0};
}

}  // namespace platform
