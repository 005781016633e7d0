/*
 * Builds the loop in two buffers of equal length: arpeggios gather in one, while pads, bass and
 * drums go straight into the other. Each bar picks its chord by bar number and places its sounds
 * at beats counted from the loop's start, leaving LoopMix to wrap the tails. After the last bar
 * the arpeggio buffer gets its echo and is folded in, then the lead is laid over the second half.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "sfx/sounds/Themes.h"
#include "sfx/synth/Instrument.h"
#include "sfx/synth/LoopMix.h"
#include "sfx/synth/Note.h"
#include "sfx/synth/NoteVoice.h"
#include "sfx/synth/Percussion.h"

namespace platform::sfx {

namespace {

// A beat lasts about 0.536 s, so the 64 beats of the loop take about 34.3 s.
constexpr double kTempo = 112.0;
constexpr int kBars = 16;

// MIDI pitches. The tones ascend within less than an octave, so the arpeggio can continue upwards
// by adding 12 to them.
struct Chord {
    int bass;
    std::array<int, 3> tones;
};

constexpr Chord kAm{45, {57, 60, 64}};
constexpr Chord kF{41, {57, 60, 65}};
constexpr Chord kC{48, {55, 60, 64}};
constexpr Chord kG{43, {55, 59, 62}};
constexpr Chord kDm{50, {57, 62, 65}};
constexpr Chord kE{52, {56, 59, 64}};
// Two bars a chord.
constexpr std::array<Chord, kBars / 2> kChords = {kAm, kF, kC, kG, kAm, kF, kDm, kE};

// The lead enters halfway, over the second round of chords.
constexpr double kLeadStartBeat = 32.0;
constexpr auto kLead =
    "A5:12 G5:2 E5:2 | C6:8 B5:4 A5:4 | A5:12 C6:4 | F5:16 |"
    "D5:4 F5:4 A5:8 | G5:4 F5:4 E5:4 D5:4 | E5:8 G#5:8 | B5:12 r:4"_notes;
// The comparison of doubles is exact, because note lengths are whole quarters of a beat.
static_assert(kLeadStartBeat + kLead.beats == kBars * 4, "the lead ends with the loop");

// With the 0.08 s gate used below, a note and its release last 0.13 s, just under the 0.134 s
// sixteenth, so successive notes do not overlap.
Instrument arpeggio(double cutoffHz) {
    Instrument voice;
    voice.waveform = Waveform::Square;
    voice.envelope = {0.002, 0.09, 0.25, 0.05};
    voice.cutoffHz = cutoffHz;
    voice.cutoffAttackHz = 3000.0;
    voice.cutoffDecay = 0.04;
    voice.resonance = 2.2;
    return voice;
}

// The 2 s release rings on under the next chord, which hides the change behind the slow 1.2 s
// attack.
Instrument pad() {
    Instrument voice;
    voice.unison = 5;
    voice.detuneCents = 26.0;
    voice.envelope = {1.2, 1.0, 0.8, 2.0};
    voice.cutoffHz = 1100.0;
    return voice;
}

// A thin glassy layer an octave above the pad.
Instrument shimmer() {
    Instrument voice;
    voice.waveform = Waveform::Triangle;
    voice.envelope = {1.5, 1.0, 0.7, 2.0};
    voice.cutoffHz = 4000.0;
    voice.vibratoHz = 0.3;
    voice.vibratoCents = 8.0;
    voice.vibratoDelay = 0.0;
    return voice;
}

Instrument lead() {
    Instrument voice;
    voice.unison = 2;
    voice.detuneCents = 12.0;
    voice.envelope = {0.04, 0.4, 0.7, 0.4};
    voice.cutoffHz = 1900.0;
    voice.cutoffAttackHz = 1200.0;
    voice.cutoffDecay = 0.2;
    voice.vibratoHz = 5.0;
    voice.vibratoCents = 14.0;
    voice.vibratoDelay = 0.4;
    return voice;
}

Instrument bass() {
    Instrument voice;
    voice.subOctave = 0.6;
    voice.envelope = {0.003, 0.1, 0.5, 0.04};
    voice.cutoffHz = 320.0;
    voice.cutoffAttackHz = 900.0;
    voice.cutoffDecay = 0.05;
    voice.resonance = 1.4;
    return voice;
}

}  // namespace

Samples spaceTheme() {
    LoopMix mix(kTempo, kBars);
    LoopMix arpeggios(kTempo, kBars);
    const int beatsPerBar = mix.beatsPerBar();
    const NoteVoice padVoice = voiceOf(pad());
    const NoteVoice shimmerVoice = voiceOf(shimmer());
    const NoteVoice bassVoice = voiceOf(bass());
    const double barSeconds = beatsPerBar * mix.secondsPerBeat();

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[bar / 2];
        const double start = bar * beatsPerBar;
        // The arpeggio's filter opens and closes twice a loop, so it breathes without a seam.
        const double sweep = std::sin(2.0 * std::numbers::pi * 2.0 * bar / kBars);
        // The sweep moves once a bar: the cutoff is 900 Hz in bar 0, 1500 in bar 2 and 300 in bar
        // 6, and bar 16 would equal bar 0.
        const NoteVoice arpVoice = voiceOf(arpeggio(900.0 + 600.0 * sweep));
        constexpr int kRun[] = {0, 2, 3, 2, 4, 2, 3, 1, 0, 2, 3, 2, 5, 4, 3, 2};
        for (int step = 0; step < 16; ++step) {
            const int index = kRun[step];
            // Indices from 3 up repeat the chord an octave higher: over kAm, index 4 gives
            // tones[1] + 12 = 72.
            const int tone = chord.tones[index % 3] + 12 * (index / 3);
            arpeggios.add(arpVoice(midiToHz(tone), 0.08), start + 0.25 * step,
                          step % 4 == 0 ? 0.5f : 0.35f);
        }
        // A chord spans two bars, so its sustained layers start only on the even one.
        if (bar % 2 == 0) {
            for (int tone : chord.tones) {
                mix.add(padVoice(midiToHz(tone), 2.0 * barSeconds), start, 0.06f);
                mix.add(shimmerVoice(midiToHz(tone + 12), 2.0 * barSeconds), start, 0.03f);
            }
        }
        for (int step = 0; step < 8; ++step) {
            mix.add(bassVoice(midiToHz(chord.bass), 0.12), start + 0.5 * step,
                    step % 2 == 0 ? 0.32f : 0.22f);
        }
        mix.addPattern(
            "X.......X.....x.", start, [](int) { return kickDrum(140.0, 45.0, 0.4); }, 0.5f);
        mix.addPattern(
            "........X.......", start,
            [bar](int hit) { return handClap(0x5bac0u + 4u * bar + hit); }, 0.2f);
        // Nine hits a bar stay below the 16 seeds reserved for it, so no two hats in the loop
        // share their noise.
        mix.addPattern(
            "x.o.x.o.x.o.xoo.", start,
            [bar](int hit) { return hiHat(0.04, 0x5ba70u + 16u * bar + hit); }, 0.08f);
    }
    // A long echo sends the arpeggio off into space.
    arpeggios.addEcho(0.75, 0.4f, 4);
    // Folding in copies the samples as they stand, so the echo has to be added first; the separate
    // buffer keeps it off the drums.
    mix.add(arpeggios, 0.28f);
    mix.addNotes(kLead.notes, kLeadStartBeat, voiceOf(lead()), 0.16f);
    return mix.samples();
}

}  // namespace platform::sfx
