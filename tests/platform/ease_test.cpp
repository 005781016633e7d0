/*
 * Compares applyEase with hand-worked points on the curves, then checks rules the curves share:
 * input outside 0 to 1 is clamped and the start has no jump. A table of cases drives the first
 * part; the shared rules loop over a separate list of curves, so a new curve has to be added in
 * both places.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace platform;

namespace {

struct EaseCase {
    const char* name;
    EaseSpec ease;
    double t;
    // For example, QuadOut at 0.25 is 1 - 0.75^2 = 0.4375, StrongIn at 0.5 is 0.5^5 = 0.03125, and
    // BackOut with overshoot 3 at 0.5 is 1 + 0.5^2 * (3 - 4 * 0.5) = 1.25.
    double expected;
};

// GoogleTest finds this through the parameter's own namespace and uses it to show the failing
// case; otherwise it would print raw bytes.
std::ostream& operator<<(std::ostream& out, const EaseCase& c) {
    return out << c.name << " at " << c.t;
}

class EaseTable : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, MatchesItsCurve) {
    const EaseCase& c = GetParam();
    const double value = applyEase(c.ease, c.t);
    if (c.t == 0 || c.t == 1) {
        EXPECT_EQ(value, c.expected);  // tweens land exactly on their end values
    } else {
        EXPECT_NEAR(value, c.expected, 1e-12);
    }
}

// Expected values worked out from each curve by hand.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTable,
    testing::Values(
        EaseCase{"QuadOut", Ease::QuadOut, 0, 0}, EaseCase{"QuadOut", Ease::QuadOut, 0.25, 0.4375},
        EaseCase{"QuadOut", Ease::QuadOut, 0.5, 0.75}, EaseCase{"QuadOut", Ease::QuadOut, 1, 1},
        EaseCase{"Linear", Ease::Linear, 0, 0}, EaseCase{"Linear", Ease::Linear, 0.25, 0.25},
        EaseCase{"Linear", Ease::Linear, 0.5, 0.5}, EaseCase{"Linear", Ease::Linear, 1, 1},
        EaseCase{"BackOut", Ease::BackOut, 0, 0},
        EaseCase{"BackOut", Ease::BackOut, 0.25, 0.8174096875},
        EaseCase{"BackOut", Ease::BackOut, 0.5, 1.0876975},
        EaseCase{"BackOut", Ease::BackOut, 1, 1},
        EaseCase{"BackOut overshoot 3", {Ease::BackOut, 3}, 0.25, 1},
        EaseCase{"BackOut overshoot 3", {Ease::BackOut, 3}, 0.5, 1.25},
        // (2^(10(t-1)) - 2^-10) / (1 - 2^-10)
        EaseCase{"ExpoIn", Ease::ExpoIn, 0, 0},
        EaseCase{"ExpoIn", Ease::ExpoIn, 0.25, 0.004552154691585905},
        EaseCase{"ExpoIn", Ease::ExpoIn, 0.5, 31.0 / 1023}, EaseCase{"ExpoIn", Ease::ExpoIn, 1, 1},
        // 0.25, 0.5, 0.75 and 0.95 fall in the four arcs of the bounce.
        EaseCase{"BounceOut", Ease::BounceOut, 0, 0},
        EaseCase{"BounceOut", Ease::BounceOut, 0.25, 0.47265625},
        EaseCase{"BounceOut", Ease::BounceOut, 0.5, 0.765625},
        EaseCase{"BounceOut", Ease::BounceOut, 0.75, 0.97265625},
        EaseCase{"BounceOut", Ease::BounceOut, 0.95, 0.98453125},
        EaseCase{"BounceOut", Ease::BounceOut, 1, 1}, EaseCase{"StrongIn", Ease::StrongIn, 0, 0},
        EaseCase{"StrongIn", Ease::StrongIn, 0.25, 0.0009765625},
        EaseCase{"StrongIn", Ease::StrongIn, 0.5, 0.03125},
        EaseCase{"StrongIn", Ease::StrongIn, 1, 1}));

constexpr Ease kAllEases[] = {Ease::QuadOut, Ease::Linear,    Ease::BackOut,
                              Ease::ExpoIn,  Ease::BounceOut, Ease::StrongIn};

TEST(Ease, TimeOutsideTheTweenIsClampedToTheEnds) {
    for (Ease ease : kAllEases) {
        // Without the clamp Linear would give -0.5 here and 1.5 below.
        EXPECT_EQ(applyEase(ease, -0.5), 0) << static_cast<int>(ease);
        EXPECT_EQ(applyEase(ease, 1.5), 1) << static_cast<int>(ease);
    }
}

TEST(Ease, EveryCurveStartsWithoutAJump) {
    // The plain exponential curve would start at 2^-10 just after 0.
    for (Ease ease : kAllEases) {
        // 2^-10 is about 0.00098, far over the 1e-6 allowed, while a curve that starts at 0 has
        // hardly moved after 1e-9.
        EXPECT_NEAR(applyEase(ease, 1e-9), 0, 1e-6) << static_cast<int>(ease);
    }
}

}  // namespace
