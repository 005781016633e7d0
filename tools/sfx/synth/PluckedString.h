#pragma once

#include <cstdint>

#include "sfx/synth/Samples.h"

namespace platform::sfx {

// A plucked string (Karplus-Strong): a burst of noise circulating in a tuned delay line that
// loses some highs on every round, like an oud or a harp. `brightness` (0 to 1) is how sharp
// the pluck is; the string rings down by 60 dB over `ringSeconds`.
Samples pluckString(double frequencyHz, double ringSeconds, double brightness, std::uint32_t seed);

}  // namespace platform::sfx
