#pragma once

#include <vector>

#include "BakedGlyph.h"

namespace fontbake {

// Places the glyph boxes in rows across a sheet of the given width, tallest first, and returns
// the sheet's height. The order is fixed by size and code, so the layout never varies.
int packOnShelves(std::vector<BakedGlyph>& glyphs, int sheetWidth, int gap);

// A power-of-two width that makes the sheet roughly square.
int sheetWidthFor(const std::vector<BakedGlyph>& glyphs, int gap);

}  // namespace fontbake
