#pragma once

// One glyph of a bitmap font: where its picture lies in its sheet and how it sits on the line.
struct BMGlyph {
    int id = 0;  // character code, one UTF-16 unit
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int page = 0;
    int chnl = 0;  // read, never used
};
