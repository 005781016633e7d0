#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "BakedGlyph.h"
#include "GlyphStyle.h"

namespace fontbake {

// Paints every packed glyph (shadow, outline, fill) upright on a transparent sheet.
cairo_surface_t* paintSheet(cairo_scaled_font_t* font, const std::vector<BakedGlyph>& glyphs,
                            int width, int height, const GlyphStyle& style);

// Writes the sheet upside down, as the game's font loader expects to flip it.
bool writeUpsideDownPng(cairo_surface_t* sheet, const std::string& path);

}  // namespace fontbake
