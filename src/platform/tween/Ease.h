#pragma once

namespace platform {

enum class Ease {
    QuadOut,    // 1 - (1 - t)^2, the default
    Linear,     // t
    BackOut,    // overshoots the end and settles back (Penner)
    ExpoIn,     // 2^(10 (t - 1)), rescaled to start at exactly 0
    BounceOut,  // bounces against the end (Penner)
    StrongIn,   // t^5
};

// How a tween's progress follows its time. Converts from a bare Ease.
struct EaseSpec {
    static constexpr double kDefaultOvershoot = 1.70158;

    constexpr EaseSpec(Ease easeKind = Ease::QuadOut, double easeOvershoot = kDefaultOvershoot)
        : kind(easeKind), overshoot(easeOvershoot) {}

    Ease kind;
    double overshoot;  // BackOut only: how far past the end it swings
};

// Progress for time fraction t. t is clamped to [0, 1], and the ends are exact: 0 at 0, 1 at 1.
double applyEase(EaseSpec ease, double t);

}  // namespace platform
