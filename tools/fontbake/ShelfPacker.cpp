/*
 * Arranges glyph boxes on one sheet in two steps. The width is picked first from the glyphs' total
 * padded area, then packing at that width writes each glyph's position in place and returns the
 * height that was needed.
 */
#include "ShelfPacker.h"

#include <algorithm>
#include <cmath>

namespace fontbake {

int packOnShelves(std::vector<BakedGlyph>& glyphs, int sheetWidth, int gap) {
    std::vector<BakedGlyph*> order;
    order.reserve(glyphs.size());
    for (BakedGlyph& glyph : glyphs) order.push_back(&glyph);
    std::sort(order.begin(), order.end(), [](const BakedGlyph* a, const BakedGlyph* b) {
        return a->height != b->height ? a->height > b->height : a->code < b->code;
    });
    int x = gap, y = gap, shelfHeight = 0;
    for (BakedGlyph* glyph : order) {
        if (glyph->width == 0) continue;  // nothing to paint, e.g. the space
        // The x > gap test lets a glyph too wide for the sheet sit alone on its row instead of
        // opening an empty shelf first.
        if (x + glyph->width + gap > sheetWidth && x > gap) {
            y += shelfHeight + gap;
            x = gap;
            shelfHeight = 0;
        }
        glyph->sheetX = x;
        glyph->sheetY = y;
        x += glyph->width + gap;
        shelfHeight = std::max(shelfHeight, glyph->height);
    }
    return y + shelfHeight + gap;
}

int sheetWidthFor(const std::vector<BakedGlyph>& glyphs, int gap) {
    double area = 0;
    int widest = 0;
    for (const BakedGlyph& glyph : glyphs) {
        area += double(glyph.width + gap) * (glyph.height + gap);
        widest = std::max(widest, glyph.width + 2 * gap);
    }
    // An area of 10000 asks for about 109.5 pixels, so 64 doubles once to 128.
    int width = 64;
    while (width < widest || width < std::sqrt(area * 1.2)) width *= 2;
    return width;
}

}  // namespace fontbake
