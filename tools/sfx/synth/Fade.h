#pragma once

#include "sfx/synth/Samples.h"

namespace platform::sfx {

// Ramps the last `seconds` of the sound down to silence, so a sound cut off while it still
// rings ends without a click.
void fadeOut(Samples& sound, double seconds);

}  // namespace platform::sfx
