#pragma once

#include <cairo.h>

#include <vector>

#include "BakedGlyph.h"
#include "GlyphStyle.h"

namespace fontbake {

// The boxes and advances of the characters a face has, at the scaled font's size.
std::vector<BakedGlyph> measureGlyphs(cairo_scaled_font_t* font,
                                      const std::vector<unsigned long>& codes,
                                      const std::vector<unsigned long>& glyphIndices,
                                      const GlyphStyle& style);

}  // namespace fontbake
