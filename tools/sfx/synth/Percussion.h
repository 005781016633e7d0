#pragma once

#include <cstdint>

#include "sfx/synth/Samples.h"

namespace platform::sfx {

// Drum hits, each a short sound at full scale that the patterns mix in at their own levels.
// Noise-based hits take a seed so every hit of a pattern can sound a little different.

// A sine that drops from `punchHz` to `bodyHz`: the thump of a bass drum.
Samples kickDrum(double punchHz, double bodyHz, double seconds);
Samples snareDrum(std::uint32_t seed);
Samples handClap(std::uint32_t seed);
// Closed when short, open when long.
Samples hiHat(double seconds, std::uint32_t seed);
Samples shaker(std::uint32_t seed);
// The deep open stroke of a goblet drum and its sharp rim stroke.
Samples handDrumLow();
Samples handDrumHigh(std::uint32_t seed);
// A rising chirp, the sound of an air bubble.
Samples bubble(double fromHz, double toHz, double seconds);

}  // namespace platform::sfx
