/*
 * Each call computes a sample from the current phase, then advances it, keeping the phase in [0,
 * 1).
 */
#include "sfx/synth/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sfx/synth/Samples.h"

namespace platform::sfx {

namespace {

// Smooths the step of a discontinuity at phase 0 over one sample either side.
double polyBlep(double phase, double step) {
    // The correction falls to -1 just after the wrap and rises towards 1 just before it, so a saw
    // passes through 0 at phase 0 instead of jumping.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform waveform, double startPhase)
    : waveform_(waveform), phase_(startPhase - std::floor(startPhase)) {}

float Oscillator::next(double frequencyHz) {
    // Capping at half a cycle per sample, the Nyquist limit, also keeps polyBlep's two windows
    // from overlapping.
    const double step = std::min(std::abs(frequencyHz) / kSampleRate, 0.5);
    double value = 0.0;
    switch (waveform_) {
        case Waveform::Sine:
            value = std::sin(2.0 * std::numbers::pi * phase_);
            break;
        case Waveform::Triangle: {
            // Shifted a quarter cycle so it starts at zero like the sine.
            double shifted = phase_ + 0.25;
            shifted -= std::floor(shifted);
            // Phase 0 gives 0, a quarter cycle gives 1 and three quarters gives -1.
            value = 1.0 - 4.0 * std::abs(shifted - 0.5);
            break;
        }
        case Waveform::Square: {
            double half = phase_ + 0.5;
            half -= std::floor(half);
            // The square also falls at half a cycle, so a second correction, shifted there, is
            // subtracted.
            value = (phase_ < 0.5 ? 1.0 : -1.0) + polyBlep(phase_, step) - polyBlep(half, step);
            break;
        }
        case Waveform::Saw:
            value = 2.0 * phase_ - 1.0 - polyBlep(phase_, step);
            break;
    }
    phase_ += step;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

}  // namespace platform::sfx
