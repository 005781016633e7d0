/*
 * Builds the descriptor text in two passes over the glyphs: the first finds how far the painted
 * boxes reach above and below the baseline, the second writes each glyph's line against that
 * height. Sheet positions are copied as they stand, so packing must be finished first.
 */
#include "DescriptorWriter.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace fontbake {

std::string describeFont(const FontFacts& facts, const std::vector<BakedGlyph>& glyphs,
                         const GlyphStyle& style) {
    // The line's top is the top of the tallest painted glyph.
    int base = 0, bottom = 0;
    for (const BakedGlyph& glyph : glyphs) {
        // Glyphs without a painted box don't affect the line height, but still get a char line for
        // their advance.
        if (glyph.height == 0) continue;
        base = std::max(base, -glyph.top);
        bottom = std::max(bottom, glyph.top + glyph.height);
    }
    int pad = static_cast<int>(std::ceil(style.outlineWidth + style.margin));
    int drop = static_cast<int>(std::ceil(style.shadowDrop));

    std::ostringstream out;
    out << "info face=\"" << facts.face << "\" size=" << facts.size
        << " bold=" << (facts.bold ? 1 : 0) << " italic=0 charset=\"\" unicode=1 stretchH=100"
        << " smooth=1 aa=1 padding=" << pad << ',' << pad << ',' << pad + drop << ',' << pad
        << " spacing=1,1 outline=" << static_cast<int>(style.outlineWidth) << '\n';
    out << "common lineHeight=" << base + bottom << " base=" << base
        << " scaleW=" << facts.sheetWidth << " scaleH=" << facts.sheetHeight
        << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << facts.sheetFile << "\"\n";
    out << "chars count=" << glyphs.size() << '\n';
    for (const BakedGlyph& glyph : glyphs) {
        // Tops are negative above the baseline, so adding base makes them offsets from the line's
        // top: base 20 and top -12 give 8.
        out << "char id=" << glyph.code << " x=" << glyph.sheetX << " y=" << glyph.sheetY
            << " width=" << glyph.width << " height=" << glyph.height << " xoffset=" << glyph.left
            << " yoffset=" << (glyph.height == 0 ? 0 : base + glyph.top)
            << " xadvance=" << glyph.advance << " page=0 chnl=15\n";
    }
    return out.str();
}

}  // namespace fontbake
