#include <array>
#include <cstdint>

#include "sfx/sounds/Themes.h"
#include "sfx/synth/Instrument.h"
#include "sfx/synth/LoopMix.h"
#include "sfx/synth/Mastering.h"
#include "sfx/synth/Note.h"
#include "sfx/synth/NoteVoice.h"
#include "sfx/synth/Percussion.h"
#include "sfx/synth/PluckedString.h"

namespace platform::sfx {

namespace {

constexpr double kTempo = 100.0;
constexpr int kBars = 16;

// The bass note of each bar: D, with excursions to Eb, C and G of the D Hijaz mode.
constexpr int kD = 50;
constexpr int kEb = 51;
constexpr int kC = 48;
constexpr int kG = 43;
constexpr std::array<int, kBars> kBass = {kD, kD, kC, kD, kEb, kEb, kD, kD,
                                          kG, kG, kC, kD, kEb, kC,  kD, kD};

// D Eb F# G A Bb C: the augmented second between Eb and F# gives the mode its colour.
constexpr auto kOud =
    "D5:2 Eb5:2 D5:2 C5:2 Bb4:2 A4:2 Bb4:2 A4:2 | G4:2 F#4:2 Eb4:4 F#4:4 D4:4 |"
    "G4:2 A4:2 Bb4:2 C5:2 Eb5:4 D5:2 C5:2 | D5:1 D5:1 D5:2 C5:2 Bb4:2 A4:8 |"
    "G4:2 Bb4:2 Eb5:4 D5:2 Eb5:2 G5:4 | F#5:2 G5:2 F#5:2 Eb5:2 D5:8 |"
    "A4:2 Bb4:2 A4:2 G4:2 F#4:2 G4:2 A4:4 | D5:4 A4:4 D4:8 |"
    "D5:2 G5:2 F#5:2 G5:2 A5:4 G5:4 | Bb5:2 A5:2 G5:2 F#5:2 G5:8 |"
    "Eb5:2 D5:2 C5:2 D5:2 Eb5:2 G5:2 C5:4 | D5:1 Eb5:1 D5:1 Eb5:1 D5:4 A4:8 |"
    "Bb4:2 C5:2 D5:2 Eb5:2 G5:4 F#5:4 | Eb5:2 D5:2 C5:2 Bb4:2 C5:4 G4:4 |"
    "A4:2 Bb4:2 C5:2 Bb4:2 A4:2 G4:2 F#4:2 Eb4:2 | D4:4 F#4:2 A4:2 D5:8"_notes;
static_assert(kOud.beats == kBars * 4, "the melody spans the loop");

Instrument drone() {
    Instrument voice;
    voice.waveform = Waveform::Saw;
    voice.unison = 3;
    voice.detuneCents = 10.0;
    voice.envelope = {0.8, 1.0, 0.85, 1.2};
    voice.cutoffHz = 700.0;
    return voice;
}

}  // namespace

Samples desertTheme() {
    LoopMix mix(kTempo, kBars);
    const int beatsPerBar = mix.beatsPerBar();
    const double barSeconds = beatsPerBar * mix.secondsPerBeat();

    std::uint32_t pluck = 0xd0d0u;
    const NoteVoice oud = [&pluck](double hz, double seconds) {
        return pluckString(hz, 0.6 + 2.0 * seconds, 0.55, ++pluck);
    };
    mix.addNotes(kOud.notes, 0.0, oud, 0.5f);

    const Instrument droneVoice = drone();
    for (int bar = 0; bar < kBars; bar += 2) {
        // Two-bar swells of the tonic and its fifth overlap into one breathing drone.
        const double start = bar * beatsPerBar;
        mix.add(renderNote(droneVoice, midiToHz(kD), 2.0 * barSeconds), start, 0.06f);
        mix.add(renderNote(droneVoice, midiToHz(kD + 7), 2.0 * barSeconds), start, 0.04f);
    }
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * beatsPerBar;
        const int root = kBass[bar];
        // The bass plucks with the low drum strokes of the rhythm.
        constexpr double kBassBeats[] = {0.0, 1.5, 2.0, 3.0};
        constexpr int kBassIntervals[] = {0, 0, 7, 0};
        for (int n = 0; n < 4; ++n) {
            mix.add(pluckString(midiToHz(root + kBassIntervals[n]), 0.9, 0.35, ++pluck),
                    start + kBassBeats[n], n == 0 ? 0.5f : 0.35f);
        }
        // Maqsum: dum tek - tek dum - tek -, with soft ornaments in between.
        const bool fill = bar == kBars - 1;
        mix.addPattern(
            "X.......X.......", start, [](int) { return handDrumLow(); }, 0.42f);
        mix.addPattern(
            fill ? "..X.X.XoXoXoXXXX" : "..X...X..o..X.oo", start,
            [bar](int hit) { return handDrumHigh(0xde5e0u + 16u * bar + hit); }, 0.22f);
        mix.addPattern(
            "..o...o...o...o.", start, [bar](int hit) { return shaker(0xd5a4u + 16u * bar + hit); },
            0.06f);
    }
    // Plucks and drum strokes start sharply; their peaks are rounded off so the tune is not
    // quieter than the others.
    Samples out = mix.samples();
    softClip(out, 2.0);
    return out;
}

}  // namespace platform::sfx
