#pragma once

#include "sfx/synth/Samples.h"

namespace platform::sfx {

// The four theme tunes, each one seamless loop of whole bars (melody, bass and drums).

// Cheerful sky: a bouncy major-key tune over off-beat chords.
Samples skyTheme();
// Dreamy underwater: slow echoing arpeggios, soft pads and bubbles.
Samples seaTheme();
// Space: a pulsing minor-key synth arpeggio under wide pads.
Samples spaceTheme();
// Desert: a plucked melody in the Hijaz mode over a drone and hand drums.
Samples desertTheme();

}  // namespace platform::sfx
