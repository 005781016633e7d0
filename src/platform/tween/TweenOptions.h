#pragma once

#include <functional>
#include <optional>

#include "platform/geom/Point.h"
#include "platform/tween/Ease.h"

namespace platform {

struct TweenOptions {
    double delaySeconds = 0;
    EaseSpec ease = Ease::QuadOut;
    // Runs after the final values are set; not when the tween is killed or overwritten.
    std::function<void()> onComplete;
    // A point in the target's parent space that stays put while ScaleX/ScaleY tween: X/Y move
    // to hold it, replacing any X/Y end values given. Exact unless the target is both rotated
    // and scaled unevenly; an axis whose scale starts at 0 cannot hold it and is left alone.
    std::optional<Point> scaleAbout;
    // When this tween starts running, it takes its properties from older tweens of the target.
    bool overwrite = true;
};

}  // namespace platform
