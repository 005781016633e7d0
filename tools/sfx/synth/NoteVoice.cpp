/*
 * The returned function keeps its own copy of the instrument's settings.
 */
#include "sfx/synth/NoteVoice.h"

namespace platform::sfx {

NoteVoice voiceOf(const Instrument& instrument) {
    return [instrument](double hz, double seconds) { return renderNote(instrument, hz, seconds); };
}

}  // namespace platform::sfx
