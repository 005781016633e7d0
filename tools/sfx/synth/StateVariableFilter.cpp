/*
 * Feeds samples one at a time through a two-pole filter whose memory is state1_ and state2_, so an
 * object belongs to one stream, fed in order. Coefficients are refreshed before the state moves
 * on, which lets the cutoff differ from sample to sample.
 */
#include "sfx/synth/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sfx/synth/Samples.h"

namespace platform::sfx {

// The coefficients cost a tangent, so they are only worked out again when the tuning changes.
void StateVariableFilter::tune(double cutoffHz, double resonance) {
    if (cutoffHz == cutoffHz_ && resonance == resonance_) return;
    cutoffHz_ = cutoffHz;
    resonance_ = resonance;
    // The upper limit, 19845 Hz, keeps the tangent's argument at 0.45 pi, short of the pole at
    // half pi where g would blow up.
    const double cutoff = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
    const double g = std::tan(std::numbers::pi * cutoff / kSampleRate);
    k_ = 1.0 / std::max(resonance, 0.1);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

StateVariableFilter::Output StateVariableFilter::process(float input, double cutoffHz,
                                                         double resonance) {
    tune(cutoffHz, resonance);
    const double v3 = input - state2_;
    const double v1 = a1_ * state1_ + a2_ * v3;
    const double v2 = state2_ + a2_ * state1_ + a3_ * v3;
    state1_ = 2.0 * v1 - state1_;
    state2_ = 2.0 * v2 - state2_;
    return {static_cast<float>(v2), static_cast<float>(v1),
            static_cast<float>(input - k_ * v1 - v2)};
}

}  // namespace platform::sfx
