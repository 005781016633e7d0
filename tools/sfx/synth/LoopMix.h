#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "sfx/synth/Note.h"
#include "sfx/synth/NoteVoice.h"
#include "sfx/synth/Samples.h"

namespace platform::sfx {

// A loop of whole bars at a fixed tempo. Whatever rings past the end wraps around to the
// start, so note tails and echoes carry on into the next pass and the loop has no seam.
class LoopMix {
public:
    LoopMix(double beatsPerMinute, int bars, int beatsPerBar = 4);

    double secondsPerBeat() const { return secondsPerBeat_; }
    int beatsPerBar() const { return beatsPerBar_; }
    int beats() const { return beats_; }
    const Samples& samples() const { return samples_; }

    void add(const Samples& sound, double beat, float gain);
    // Notes of a part placed from `startBeat`; each is held for its length times `legato`.
    void addNotes(std::span<const Note> notes, double startBeat, const NoteVoice& voice, float gain,
                  double legato = 1.0);
    // One hit a sixteenth from `startBeat`: 'X' loud, 'x' normal, 'o' soft, anything else
    // (such as '.') a rest. `hit` gets the index of the hit so it can vary the sound.
    void addPattern(std::string_view steps, double startBeat,
                    const std::function<Samples(int index)>& hit, float gain);
    // Another loop of the same length, such as an effect bus.
    void add(const LoopMix& other, float gain);
    // Repeats of the loop's own content, each `delayBeats` later and `feedback` times quieter.
    void addEcho(double delayBeats, float feedback, int repeats);

private:
    std::size_t frameAt(double beat) const;

    double secondsPerBeat_;
    int beatsPerBar_;
    int beats_;
    Samples samples_;
};

}  // namespace platform::sfx
