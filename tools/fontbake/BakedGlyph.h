#pragma once

namespace fontbake {

// One glyph as baked: its box in the sheet (upright) and its placement on the line.
struct BakedGlyph {
    unsigned long code = 0;        // Unicode code point
    unsigned long glyphIndex = 0;  // index in the face
    int advance = 0;
    // The painted box relative to the pen on the baseline: outline, shadow and margin included.
    int left = 0, top = 0, width = 0, height = 0;
    // Where the box lands in the sheet.
    int sheetX = 0, sheetY = 0;
};

}  // namespace fontbake
