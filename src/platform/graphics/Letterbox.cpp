#include "platform/graphics/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox Letterbox::fit(int stageWidth, int stageHeight, int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || stageWidth <= 0 || stageHeight <= 0) {
        return {0, 0, 0, 0, 0};
    }
    double scale = std::min(double(outputWidth) / stageWidth, double(outputHeight) / stageHeight);
    // The fitting side fills the output exactly; the other rounds to whole pixels, with the bars
    // split evenly (an odd pixel goes to the bar after the frame).
    int width = std::clamp(int(std::lround(stageWidth * scale)), 1, outputWidth);
    int height = std::clamp(int(std::lround(stageHeight * scale)), 1, outputHeight);
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height, scale};
}

}  // namespace platform
