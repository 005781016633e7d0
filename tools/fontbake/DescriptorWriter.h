#pragma once

#include <string>
#include <vector>

#include "BakedGlyph.h"
#include "GlyphStyle.h"

namespace fontbake {

struct FontFacts {
    std::string face;  // the family name of the face
    int size = 0;
    bool bold = false;
    std::string sheetFile;  // file name of page 0
    int sheetWidth = 0, sheetHeight = 0;
};

// The text form of a BMFont descriptor: info, common, page, chars and one char line a glyph,
// with y measured in the upright sheet and yoffset from the top of the line.
std::string describeFont(const FontFacts& facts, const std::vector<BakedGlyph>& glyphs,
                         const GlyphStyle& style);

}  // namespace fontbake
