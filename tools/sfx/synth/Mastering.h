#pragma once

#include "sfx/synth/Samples.h"

namespace platform::sfx {

// Scales the sound so its loudest sample sits at `peakDbfs` (decibels below full scale).
void normalisePeak(Samples& sound, double peakDbfs);

// Rounds off the loudest peaks (tanh saturation after scaling the peak to `drive`), so a mix
// with sharp transients sits as loud as the others once normalised.
void softClip(Samples& sound, double drive);

// A one-shot effect as the game plays it: it starts `leadInMs` into the file, so the file
// opens with that much silence; the end is faded so the last sample is silent.
Samples finishEffect(Samples sound, double leadInMs, double peakDbfs);

// A music loop as the game plays it: every pass starts `preRollMs` into the file and runs to
// its end. The file opens with the loop's last `preRollMs`, so its last sample runs straight
// on into the sample where each pass restarts.
Samples finishMusicLoop(const Samples& loop, double preRollMs, double peakDbfs);

}  // namespace platform::sfx
