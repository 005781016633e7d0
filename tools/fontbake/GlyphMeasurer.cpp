/*
 * Turns each glyph's unpainted extents into whole-pixel boxes with room for outline, margin and
 * shadow, plus an advance. Sheet positions stay 0 here. The two input lists run in parallel, so
 * glyphIndices needs at least as many entries as codes.
 */
#include "GlyphMeasurer.h"

#include <cmath>

namespace fontbake {

std::vector<BakedGlyph> measureGlyphs(cairo_scaled_font_t* font,
                                      const std::vector<unsigned long>& codes,
                                      const std::vector<unsigned long>& glyphIndices,
                                      const GlyphStyle& style) {
    std::vector<BakedGlyph> glyphs;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        cairo_glyph_t glyph{glyphIndices[i], 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
        BakedGlyph baked;
        baked.code = codes[i];
        baked.glyphIndex = glyphIndices[i];
        // The outline sits outside the letter, so letters move apart by its width.
        baked.advance = static_cast<int>(std::lround(extents.x_advance + style.outlineWidth));
        // A glyph with no ink, such as a space, keeps a zero box and only advances the pen.
        if (extents.width > 0 && extents.height > 0) {
            double grow = style.outlineWidth + style.margin;
            // Edges round outwards so no painted pixel is lost: bearing 1.3, width 10.2 and grow 3
            // give left -2, right 15, width 17.
            baked.left = static_cast<int>(std::floor(extents.x_bearing - grow));
            baked.top = static_cast<int>(std::floor(extents.y_bearing - grow));
            int right = static_cast<int>(std::ceil(extents.x_bearing + extents.width + grow));
            int bottom = static_cast<int>(
                std::ceil(extents.y_bearing + extents.height + grow + style.shadowDrop));
            baked.width = right - baked.left;
            baked.height = bottom - baked.top;
        }
        glyphs.push_back(baked);
    }
    return glyphs;
}

}  // namespace fontbake
