#include "sfx/synth/PluckedString.h"

#include <algorithm>
#include <cmath>

#include "sfx/synth/Fade.h"
#include "sfx/synth/NoiseSource.h"

namespace platform::sfx {

namespace {

// The sample `delay` frames before `frame`, read between frames; zero before the start.
double delayed(const Samples& out, std::size_t frame, double delay) {
    const double position = static_cast<double>(frame) - delay;
    if (position < 0.0) return 0.0;
    const auto whole = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(whole);
    const double next = whole + 1 < frame ? out[whole + 1] : 0.0;
    return out[whole] * (1.0 - fraction) + next * fraction;
}

}  // namespace

Samples pluckString(double frequencyHz, double ringSeconds, double brightness, std::uint32_t seed) {
    const double period = kSampleRate / frequencyHz;
    // The two-tap average in the loop adds half a sample of delay.
    const double delay = period - 0.5;
    const double loss = std::pow(0.001, 1.0 / (frequencyHz * ringSeconds));

    const auto excitationFrames = static_cast<std::size_t>(period);
    Samples excitation(excitationFrames);
    NoiseSource noise(seed);
    const double smoothing = std::clamp(brightness, 0.05, 1.0);
    // Two smoothing passes and a quick fade-in: a pick, not a click.
    const double fadeIn = std::max(static_cast<double>(secondsToFrames(0.0005)), 1.0);
    double first = 0.0;
    double second = 0.0;
    double mean = 0.0;
    for (std::size_t i = 0; i < excitationFrames; ++i) {
        first += smoothing * (noise.next() - first);
        second += smoothing * (first - second);
        excitation[i] = static_cast<float>(second * std::min(double(i) / fadeIn, 1.0));
        mean += excitation[i];
    }
    mean /= static_cast<double>(std::max<std::size_t>(excitationFrames, 1));

    Samples out(secondsToFrames(ringSeconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double input = i < excitationFrames ? excitation[i] - mean : 0.0;
        const double feedback = 0.5 * (delayed(out, i, delay) + delayed(out, i, delay + 1.0));
        out[i] = static_cast<float>(input + loss * feedback);
    }
    // The string is damped at the end rather than cut.
    fadeOut(out, 0.03);
    return out;
}

}  // namespace platform::sfx
