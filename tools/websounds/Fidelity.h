#pragma once

#include "platform/sound/SoundBuffer.h"

namespace platform::websounds {

// How close a sound comes back from a lossy encoding, both in the mix format.
struct Fidelity {
    // The error's level against the signal's, in dB (-30: the error is 30 dB quieter).
    double errorDb = 0;
    // The largest step between two frames in a row at the seam of a loop (the last frame into
    // the first), in the encoded sound and, for scale, the original's largest step near it.
    double seamStep = 0;
    double originalStepNearSeam = 0;
};

// Both sounds must have the same number of frames.
Fidelity measureFidelity(const SoundBuffer& original, const SoundBuffer& encoded);

}  // namespace platform::websounds
