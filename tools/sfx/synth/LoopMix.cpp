/*
 * Places rendered sounds in a circular buffer: note and pattern helpers turn musical positions
 * into beats, and frameAt turns beats into a wrapped sample index.
 */
#include "sfx/synth/LoopMix.h"

#include <cmath>

namespace platform::sfx {

// The buffer is sized from beats_ and secondsPerBeat_, so both must stay declared before samples_.
LoopMix::LoopMix(double beatsPerMinute, int bars, int beatsPerBar)
    : secondsPerBeat_(60.0 / beatsPerMinute),
      beatsPerBar_(beatsPerBar),
      beats_(bars * beatsPerBar),
      samples_(secondsToFrames(beats_ * secondsPerBeat_)) {}

// In a 64-beat loop, beat 66.5 lands on 2.5 and beat -1 on 63. The modulo catches a position that
// comes out exactly at the buffer's end.
std::size_t LoopMix::frameAt(double beat) const {
    const double wrapped = beat - std::floor(beat / beats_) * beats_;
    return secondsToFrames(wrapped * secondsPerBeat_) % samples_.size();
}

void LoopMix::add(const Samples& sound, double beat, float gain) {
    std::size_t frame = frameAt(beat);
    for (float sample : sound) {
        samples_[frame] += sample * gain;
        if (++frame == samples_.size()) frame = 0;
    }
}

void LoopMix::addNotes(std::span<const Note> notes, double startBeat, const NoteVoice& voice,
                       float gain, double legato) {
    for (const Note& note : notes) {
        add(voice(midiToHz(note.midi), note.beats * legato * secondsPerBeat_),
            startBeat + note.beat, gain);
    }
}

void LoopMix::addPattern(std::string_view steps, double startBeat,
                         const std::function<Samples(int index)>& hit, float gain) {
    int index = 0;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        const char mark = steps[step];
        const float level = mark == 'X' ? 1.0f : mark == 'x' ? 0.7f : mark == 'o' ? 0.4f : 0.0f;
        if (level == 0.0f) continue;
        // Rests do not use up an index, so in "x..o" the second hit gets index 1 and falls at beat
        // 0.75.
        add(hit(index++), startBeat + double(step) / 4.0, gain * level);
    }
}

void LoopMix::add(const LoopMix& other, float gain) {
    for (std::size_t i = 0; i < samples_.size() && i < other.samples_.size(); ++i) {
        samples_[i] += other.samples_[i] * gain;
    }
}

void LoopMix::addEcho(double delayBeats, float feedback, int repeats) {
    // Repeats read from this copy; reading samples_ while adding to it would echo the echoes.
    const Samples dry = samples_;
    float level = 1.0f;
    for (int r = 1; r <= repeats; ++r) {
        level *= feedback;
        add(dry, delayBeats * r, level);
    }
}

}  // namespace platform::sfx
