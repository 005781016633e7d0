/*
 * Derives a text style from fill brightness and font size; whatever it leaves unset keeps the
 * struct's default.
 */
#include "GlyphStyle.h"

#include <algorithm>
#include <cmath>

namespace fontbake {

GlyphStyle GlyphStyle::forText(std::uint32_t fill, int size) {
    GlyphStyle style;
    style.fill = fill;
    double luminance =
        0.299 * ((fill >> 16) & 0xff) + 0.587 * ((fill >> 8) & 0xff) + 0.114 * (fill & 0xff);
    if (luminance < 128) {
        style.outline = 0xFFFFFF;
        style.outlineAlpha = 1.0;
    }
    // Size 48 gives outline 3 and drop 2; small sizes stop at the minimums.
    style.outlineWidth = std::max(2.0, std::round(size * 0.06));
    style.shadowDrop = std::max(1.0, std::round(size * 0.05));
    return style;
}

}  // namespace fontbake
