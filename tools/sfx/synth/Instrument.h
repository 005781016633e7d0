#pragma once

#include "sfx/synth/Adsr.h"
#include "sfx/synth/Oscillator.h"
#include "sfx/synth/Samples.h"

namespace platform::sfx {

// A subtractive synth voice: detuned unison oscillators (plus an optional sine an octave
// below), a low-pass filter that opens with the attack and closes again, delayed vibrato and
// an amplitude envelope.
struct Instrument {
    Waveform waveform = Waveform::Saw;
    int unison = 1;
    double detuneCents = 0.0;  // spread between the outermost unison voices
    double subOctave = 0.0;    // level of the sine an octave below
    Adsr envelope;
    double cutoffHz = 4000.0;
    double cutoffAttackHz = 0.0;  // extra cutoff at the start of the note
    double cutoffDecay = 0.2;     // time constant of that extra cutoff
    double resonance = 0.707;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double vibratoDelay = 0.3;  // vibrato fades in after this many seconds
};

// One note held for `gate` seconds; the release rings on after it.
Samples renderNote(const Instrument& instrument, double frequencyHz, double gate);

}  // namespace platform::sfx
