#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Which parts of a premultiplied ARGB image need drawing, measured in tiles merged into boxes:
// opaque boxes can be copied, translucent ones must be blended, and fully transparent areas
// (the sky above a strip of land, the middle of a frame) are skipped.
struct ImageCoverage {
    std::vector<PixelBox> opaque;
    std::vector<PixelBox> translucent;

    static ImageCoverage measure(const std::uint8_t* pixels, int stride, int width, int height);
};

}  // namespace platform
