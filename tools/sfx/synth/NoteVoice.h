#pragma once

#include <functional>

#include "sfx/synth/Instrument.h"
#include "sfx/synth/Samples.h"

namespace platform::sfx {

// Renders one note of a part: its pitch and how long it is held, in seconds.
using NoteVoice = std::function<Samples(double frequencyHz, double seconds)>;

// The instrument playing each note.
NoteVoice voiceOf(const Instrument& instrument);

}  // namespace platform::sfx
