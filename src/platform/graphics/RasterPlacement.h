#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Rect.h"

namespace platform {

// How art under a frame matrix is drawn from cached pictures. The matrix is taken apart into
// a turn, a mirror and a scale per axis. Small art keeps a picture per step of turn, fine enough
// that neighbouring steps differ by at most a pixel at the rim, so turning sprites are blitted
// rather than filtered. When the picture's corners land within a pixel of where the exact
// matrix would put them, the picture is blitted unfiltered; otherwise it is filtered through
// the exact matrix.
struct RasterPlacement {
    double scaleX = 1, scaleY = 1;  // the scale the art is rasterised at
    bool mirrored = false;          // the y axis is flipped after scaling
    // The step of turn a turned picture is kept for; turns == 0 means the upright picture.
    int turn = 0, turns = 0;
    // The turn (and mirror) the picture is placed with: a quarter turn has whole entries.
    Matrix unit;
    // Close enough to blit; otherwise filter the upright picture through the exact matrix.
    bool snapped = false;

    // scaleX or scaleY is 0 when the matrix squashes the art flat: nothing to draw.
    static RasterPlacement choose(const Matrix& frame, const Rect& artBounds);
};

}  // namespace platform
