/*
 * Renders a lively sixteen-bar loop into a single mix. The melody is added whole, then each bar
 * adds its chords, bass and drums. Stabs, bass and glockenspiel all read the same chord entry, so
 * changing one entry moves the whole accompaniment of that bar, though not the melody, which is
 * written out separately. The second half gains the glockenspiel, and the last bar swaps the drum
 * patterns for a fill that leads back to the start.
 */
#include <array>

#include "sfx/sounds/Themes.h"
#include "sfx/synth/Instrument.h"
#include "sfx/synth/LoopMix.h"
#include "sfx/synth/Note.h"
#include "sfx/synth/NoteVoice.h"
#include "sfx/synth/Percussion.h"

namespace platform::sfx {

namespace {

constexpr double kTempo = 120.0;
constexpr int kBars = 16;

struct Chord {
    int bass;
    std::array<int, 3> tones;
};

// The voicings are inverted so that the hand hardly moves. From kC to kG the tones shift by one
// and two semitones while 67 stays put.
constexpr Chord kC{48, {60, 64, 67}};
constexpr Chord kG{43, {59, 62, 67}};
constexpr Chord kAm{45, {60, 64, 69}};
constexpr Chord kF{41, {60, 65, 69}};
// There is one entry per bar. A list shorter than kBars would still compile, with the absent
// chords set to zeroes, so add chords whenever the loop grows.
constexpr std::array<Chord, kBars> kChords = {kC, kG, kAm, kF, kC, kG, kF, kG,
                                              kC, kG, kAm, kF, kF, kG, kC, kG};

// Lengths count sixteenths, sixteen to a bar: the first bar is 2+2+3+1+2+2+4. The check below
// stops the build if the total strays from 64 beats.
constexpr auto kMelody =
    "E5:2 G5:2 C6:3 G5:1 E5:2 G5:2 A5:4 | G5:2 D5:2 G5:3 B5:1 D6:4 B5:4 |"
    "C6:2 B5:2 A5:3 E5:1 A5:2 B5:2 C6:4 | A5:3 G5:1 F5:2 A5:2 C6:4 r:4 |"
    "E5:2 E5:2 G5:2 E5:2 C6:4 G5:4 | D5:2 G5:2 B5:2 D6:2 B5:4 G5:4 |"
    "A5:2 C6:2 A5:2 F5:2 G5:2 A5:2 C6:4 | B5:4 A5:2 B5:2 D6:8 |"
    "G5:2 C6:2 E6:3 D6:1 C6:2 D6:2 E6:4 | D6:2 B5:2 G5:2 B5:2 D6:4 G6:4 |"
    "E6:3 D6:1 C6:2 B5:2 A5:2 C6:2 E6:4 | F6:2 E6:2 D6:2 C6:2 A5:4 C6:4 |"
    "A5:2 C6:2 F6:4 E6:2 D6:2 C6:4 | B5:2 D6:2 G6:4 F6:2 E6:2 D6:4 |"
    "E6:4 C6:2 G5:2 E5:2 G5:2 C6:4 | C6:6 B5:2 r:4 G5:2 D5:2"_notes;
static_assert(kMelody.beats == kBars * 4, "the melody spans the loop");

Instrument lead() {
    Instrument voice;
    voice.waveform = Waveform::Square;
    voice.unison = 2;
    voice.detuneCents = 8.0;
    voice.envelope = {0.005, 0.18, 0.45, 0.08};
    voice.cutoffHz = 2400.0;
    voice.cutoffAttackHz = 2500.0;
    voice.cutoffDecay = 0.08;
    voice.vibratoHz = 5.5;
    voice.vibratoCents = 12.0;
    voice.vibratoDelay = 0.25;
    return voice;
}

Instrument stab() {
    Instrument voice;
    // Three detuned voices on the default waveform give the short chord its width.
    voice.unison = 3;
    voice.detuneCents = 14.0;
    voice.envelope = {0.003, 0.07, 0.25, 0.05};
    voice.cutoffHz = 1300.0;
    voice.cutoffAttackHz = 1800.0;
    voice.cutoffDecay = 0.04;
    return voice;
}

Instrument bass() {
    Instrument voice;
    voice.subOctave = 0.5;
    voice.envelope = {0.004, 0.12, 0.55, 0.04};
    voice.cutoffHz = 450.0;
    voice.cutoffAttackHz = 1400.0;
    voice.cutoffDecay = 0.05;
    voice.resonance = 1.2;
    return voice;
}

Instrument glockenspiel() {
    Instrument voice;
    voice.waveform = Waveform::Triangle;
    voice.envelope = {0.002, 0.12, 0.0, 0.05};
    voice.cutoffHz = 6000.0;
    return voice;
}

}  // namespace

Samples skyTheme() {
    LoopMix mix(kTempo, kBars);
    const int beatsPerBar = mix.beatsPerBar();
    mix.addNotes(kMelody.notes, 0.0, voiceOf(lead()), 0.32f, 0.9);

    const NoteVoice stabVoice = voiceOf(stab());
    const NoteVoice bassVoice = voiceOf(bass());
    const NoteVoice bellVoice = voiceOf(glockenspiel());
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[bar];
        const double start = bar * beatsPerBar;
        // Off-beat chords are what makes it bounce.
        for (int beat = 0; beat < beatsPerBar; ++beat) {
            for (int tone : chord.tones) {
                // Three tones sound together on each off-beat, so each gets a small gain.
                mix.add(stabVoice(midiToHz(tone), 0.09), start + beat + 0.5, 0.09f);
            }
        }
        // Root and octave in eighths, with the fifth before the last.
        constexpr int kBassSteps[] = {0, 12, 0, 12, 0, 12, 7, 12};
        // Eight half-beat steps span exactly four beats. Over kAm the notes are 45, 57, 45, 57,
        // 45, 57, 52, 57.
        for (int step = 0; step < 8; ++step) {
            mix.add(bassVoice(midiToHz(chord.bass + kBassSteps[step]), 0.16), start + 0.5 * step,
                    0.3f);
        }
        // In the second half a glockenspiel runs up and down the chord.
        if (bar >= kBars / 2) {
            constexpr int kRun[] = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int step = 0; step < 8; ++step) {
                // The chord is raised an octave, so kC gives 72, 76, 79, 76 twice. The extra
                // quarter beat puts each bell between two bass notes.
                const int tone = chord.tones[kRun[step]] + 12;
                mix.add(bellVoice(midiToHz(tone), 0.1), start + 0.5 * step + 0.25, 0.1f);
            }
        }
        // Only the final bar takes the fill: the snare crowds its last beats while the claps fall
        // silent.
        const bool fill = bar == kBars - 1;
        mix.addPattern(
            "X.......X.x.....", start, [](int) { return kickDrum(150.0, 52.0, 0.3); }, 0.55f);
        // Sixteen seeds belong to each bar, so the noise varies between strokes yet repeats from
        // run to run. Hit 2 of bar 3 gets 0x51f2. The snare, clap and hat bases lie far enough
        // apart that their ranges never meet.
        mix.addPattern(
            fill ? "....X.....x.xxXX" : "....X.......X...", start,
            [bar](int hit) { return snareDrum(0x51c0u + 16u * bar + hit); }, 0.22f);
        mix.addPattern(
            fill ? "................" : "....X.......X...", start,
            [bar](int hit) { return handClap(0xc1a0u + 16u * bar + hit); }, 0.12f);
        mix.addPattern(
            "o.x.o.x.o.x.o.x.", start,
            [bar](int hit) { return hiHat(0.05, 0x4a70u + 16u * bar + hit); }, 0.12f);
    }
    return mix.samples();
}

}  // namespace platform::sfx
