#pragma once

#include "sfx/synth/Samples.h"

namespace platform::sfx {

// The game's one-shot effects, each starting at its first sample and ringing out to silence.

// A bright two-note chime for a coin, diamond or chest picked up.
Samples coinChime();
// A punchy burst of noise over a low thump.
Samples enemyExplosion();
// A sad "wah wah wah waaah", descending.
Samples heroDies();
// A soft notification blip for the countdown and info texts.
Samples infoBlip();
// A laser "pew".
Samples laserShot();
// A creaking lid, then sparkles.
Samples chestOpening();
// A happy arpeggio fanfare.
Samples treasureFanfare();
// A tiny soft pop for a touched button.
Samples buttonPop();

}  // namespace platform::sfx
