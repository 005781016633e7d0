#pragma once

#include <string>

#include "sfx/synth/Samples.h"

namespace platform::sfx {

// The bytes of a mono 16-bit PCM WAV file at kSampleRate; samples beyond [-1, 1] are clipped.
std::string encodeWav(const Samples& sound);

}  // namespace platform::sfx
