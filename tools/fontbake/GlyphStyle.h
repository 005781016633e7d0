#pragma once

#include <cstdint>

namespace fontbake {

// How a glyph is drawn: its fill, an outline that keeps it readable on any background and a
// drop shadow below it. Widths grow with the font size.
struct GlyphStyle {
    std::uint32_t fill = 0xFFFFFF;     // 0xRRGGBB
    std::uint32_t outline = 0x2A1F3D;  // 0xRRGGBB
    double outlineAlpha = 0.9;
    double outlineWidth = 2;  // beyond the glyph's edge
    double shadowAlpha = 0.35;
    double shadowDrop = 2;  // downwards
    // Transparent margin around the painted glyph, for anti-aliasing.
    double margin = 1;

    // Light text gets a dark outline; dark text a white one. Both cast a dark shadow.
    static GlyphStyle forText(std::uint32_t fill, int size);
};

}  // namespace fontbake
