#pragma once

#include <string>

// The info line of a font descriptor. Text fields keep what was written, quotes included.
struct BMInfo {
    std::string face;
    int size = 0;
    int bold = 0;
    int italic = 0;
    std::string charset;
    int unicode = 0;
    int stretchH = 0;
    int smooth = 0;
    std::string padding;
    std::string spacing;
    int outline = 0;

    // One "name:value" line per field, each ended by a line feed.
    std::string toString() const;
};
