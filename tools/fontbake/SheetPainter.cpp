/*
 * Paints glyphs into the boxes they were measured and packed into, then writes a vertically
 * mirrored copy as PNG. Painting needs the same scaled font and style as the measuring, or the
 * clip around each box would cut the glyph. The sheet itself stays upright, and the caller must
 * destroy it.
 */
#include "SheetPainter.h"

namespace fontbake {

namespace {

void setColour(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                          (rgb & 0xff) / 255.0, alpha);
}

void paintGlyph(cairo_t* cr, const BakedGlyph& baked, const GlyphStyle& style) {
    // The pen sits where the box's top-left lands on the sheet, moved back by the box offset.
    double penX = baked.sheetX - baked.left;
    double penY = baked.sheetY - baked.top;
    cairo_glyph_t glyph{baked.glyphIndex, penX, penY};
    cairo_glyph_t shadow{baked.glyphIndex, penX, penY + style.shadowDrop};
    // A stroke is centred on the path, so only half of it lies outside the letter; doubling leaves
    // the full outline width visible.
    double stroke = 2 * style.outlineWidth;

    // A soft shadow: a wide faint ring under a narrower darker one.
    cairo_new_path(cr);
    cairo_glyph_path(cr, &shadow, 1);
    setColour(cr, 0x000000, style.shadowAlpha * 0.5);
    // The extra 1.5 adds 0.75 on each side, which fits in the default margin of 1.
    cairo_set_line_width(cr, stroke + 1.5);
    cairo_stroke_preserve(cr);
    setColour(cr, 0x000000, style.shadowAlpha);
    cairo_set_line_width(cr, stroke);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);

    cairo_new_path(cr);
    cairo_glyph_path(cr, &glyph, 1);
    setColour(cr, style.outline, style.outlineAlpha);
    cairo_set_line_width(cr, stroke);
    cairo_stroke_preserve(cr);
    // The fill comes after the outline to cover the stroke's inner half, which would otherwise
    // thin the letter.
    setColour(cr, style.fill, 1.0);
    cairo_fill(cr);
}

}  // namespace

cairo_surface_t* paintSheet(cairo_scaled_font_t* font, const std::vector<BakedGlyph>& glyphs,
                            int width, int height, const GlyphStyle& style) {
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_scaled_font(cr, font);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const BakedGlyph& glyph : glyphs) {
        if (glyph.width == 0) continue;
        // Each glyph stays inside its own box, so neighbours never bleed into it.
        cairo_save(cr);
        cairo_rectangle(cr, glyph.sheetX, glyph.sheetY, glyph.width, glyph.height);
        cairo_clip(cr);
        paintGlyph(cr, glyph, style);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet);
    return sheet;
}

bool writeUpsideDownPng(cairo_surface_t* sheet, const std::string& path) {
    int width = cairo_image_surface_get_width(sheet);
    int height = cairo_image_surface_get_height(sheet);
    cairo_surface_t* flipped = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(flipped);
    // Maps y to height - y, so the top row lands at the bottom. It must be set before the source,
    // whose pattern is fixed to the matrix in force at that moment.
    cairo_matrix_t mirror{1, 0, 0, -1, 0, double(height)};
    cairo_set_matrix(cr, &mirror);
    cairo_set_source_surface(cr, sheet, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // A failed write shows only in the result; the mirrored copy is freed either way.
    bool written = cairo_surface_write_to_png(flipped, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(flipped);
    return written;
}

}  // namespace fontbake
