/*
 * Compares two sounds sample by sample for their overall error, then measures the jump where a
 * loop's last frame meets its first. Frame indices wrap round, so the seam is read like any other
 * step.
 */
#include "websounds/Fidelity.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace platform::websounds {

namespace {

// Frames either side of the seam whose steps the original is measured by (10 ms).
constexpr std::int64_t kNearSeamFrames = kMixRate / 100;

double sample(const SoundBuffer& sound, std::int64_t frame, int channel) {
    const std::int64_t frames = sound.frames();
    // The remainder of a negative frame is negative in C++, hence the added length: with 100
    // frames, -1 stays -1, then becomes 99.
    const std::int64_t wrapped = ((frame % frames) + frames) % frames;
    return sound.samples[static_cast<std::size_t>(wrapped * kMixChannels + channel)];
}

// The largest change from frame `from` to the next, looping past the end to the start.
double stepAfter(const SoundBuffer& sound, std::int64_t from) {
    double largest = 0;
    for (int c = 0; c < kMixChannels; ++c) {
        largest = std::max(largest, std::abs(sample(sound, from + 1, c) - sample(sound, from, c)));
    }
    return largest;
}

}  // namespace

Fidelity measureFidelity(const SoundBuffer& original, const SoundBuffer& encoded) {
    assert(original.frames() == encoded.frames() && original.frames() > 0);
    double signal = 0;
    double error = 0;
    for (std::size_t i = 0; i < original.samples.size(); ++i) {
        const double s = original.samples[i];
        const double e = encoded.samples[i] - s;
        signal += s * s;
        error += e * e;
    }
    Fidelity fidelity;
    // Zero error is tested first, so two silent sounds count as identical rather than dividing
    // zero by zero. Otherwise an energy ratio of 0.001 gives -30 dB.
    fidelity.errorDb = error == 0    ? -std::numeric_limits<double>::infinity()
                       : signal == 0 ? std::numeric_limits<double>::infinity()
                                     : 10 * std::log10(error / signal);
    const std::int64_t last = original.frames() - 1;
    fidelity.seamStep = stepAfter(encoded, last);
    // The window crosses the seam itself, and wrapping keeps it valid for sounds shorter than the
    // window.
    for (std::int64_t from = last - kNearSeamFrames; from <= last + kNearSeamFrames; ++from) {
        fidelity.originalStepNearSeam =
            std::max(fidelity.originalStepNearSeam, stepAfter(original, from));
    }
    return fidelity;
}

}  // namespace platform::websounds
