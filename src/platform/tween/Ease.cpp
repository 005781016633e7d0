#include "platform/tween/Ease.h"

#include <cmath>

namespace platform {
namespace {

double quadOut(double t) {
    return t * (2 - t);
}

double backOut(double t, double overshoot) {
    const double u = t - 1;
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

// The plain curve starts at 2^-10, so it would jump at t = 0. Shifting it down by that and
// scaling it back up to end at 1 keeps it continuous; it differs by under 0.1% elsewhere.
double expoIn(double t) {
    const double plainStart = std::exp2(-10.0);
    return (std::exp2(10 * (t - 1)) - plainStart) / (1 - plainStart);
}

double bounceOut(double t) {
    constexpr double kSpan = 2.75;
    constexpr double kCurve = 7.5625;
    if (t < 1 / kSpan) {
        return kCurve * t * t;
    }
    if (t < 2 / kSpan) {
        const double u = t - 1.5 / kSpan;
        return kCurve * u * u + 0.75;
    }
    if (t < 2.5 / kSpan) {
        const double u = t - 2.25 / kSpan;
        return kCurve * u * u + 0.9375;
    }
    const double u = t - 2.625 / kSpan;
    return kCurve * u * u + 0.984375;
}

double strongIn(double t) {
    return t * t * t * t * t;
}

}  // namespace

double applyEase(EaseSpec ease, double t) {
    // Rounding would leave some curves a hair off their ends; tweens must land exactly.
    if (!(t > 0)) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (ease.kind) {
        case Ease::QuadOut:
            return quadOut(t);
        case Ease::Linear:
            return t;
        case Ease::BackOut:
            return backOut(t, ease.overshoot);
        case Ease::ExpoIn:
            return expoIn(t);
        case Ease::BounceOut:
            return bounceOut(t);
        case Ease::StrongIn:
            return strongIn(t);
    }
    return t;
}

}  // namespace platform
