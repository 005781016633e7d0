#pragma once

namespace platform {

// Where a stage's frame goes in an output of some pixels under show-all scaling: uniformly
// scaled to fit, in whole pixels, centred, the rest black bars.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;
    double scale = 1;  // output pixels per stage unit

    // Nothing to show (all 0) when either size is empty.
    static Letterbox fit(int stageWidth, int stageHeight, int outputWidth, int outputHeight);
};

}  // namespace platform
