/*
 * Renders a slow twelve-bar loop in which harp, pad and bass all follow one table of chords. The
 * harp is collected in a mix of its own, echoed there and only then added to the main mix, which
 * already holds the pad, bass and percussion. The melody and randomly placed bubbles are laid on
 * top last.
 */
#include <array>

#include "sfx/sounds/Themes.h"
#include "sfx/synth/Instrument.h"
#include "sfx/synth/LoopMix.h"
#include "sfx/synth/NoiseSource.h"
#include "sfx/synth/Note.h"
#include "sfx/synth/NoteVoice.h"
#include "sfx/synth/Percussion.h"

namespace platform::sfx {

namespace {

constexpr double kTempo = 80.0;
constexpr int kBars = 12;

struct Chord {
    int bass;
    std::array<int, 4> tones;
};

// Major sevenths and sixths, voiced without their roots so they float.
constexpr Chord kDmaj7{50, {54, 57, 61, 64}};
constexpr Chord kBm7{47, {54, 57, 59, 62}};
constexpr Chord kGmaj7{43, {55, 59, 62, 66}};
constexpr Chord kA6{45, {57, 61, 64, 66}};
// The bar number wraps round this table, so the four chords pass three times in twelve bars.
constexpr std::array<Chord, 4> kChords = {kDmaj7, kBm7, kGmaj7, kA6};

// The melody enters after four bars of arpeggios.
constexpr double kMelodyStartBeat = 16.0;
// Lengths count sixteenths, and each group between bars adds up to 16. Eight such bars make 32
// beats, which with the 16 beats of introduction fill the loop's 48.
constexpr auto kMelody =
    "F#5:8 E5:4 A5:4 | F#5:6 D5:2 B4:8 | D5:4 F#5:4 A5:4 B5:4 | C#6:4 A5:4 E5:8 |"
    "F#5:4 A5:4 C#6:6 B5:2 | A5:8 F#5:4 D5:4 | B4:4 D5:4 G5:4 F#5:4 | E5:12 r:4"_notes;
static_assert(kMelodyStartBeat + kMelody.beats == kBars * 4, "the melody ends with the loop");

Instrument harp() {
    Instrument voice;
    voice.waveform = Waveform::Triangle;
    voice.envelope = {0.003, 0.35, 0.0, 0.2};
    voice.cutoffHz = 3500.0;
    return voice;
}

Instrument pad() {
    Instrument voice;
    // The waveform is left at the Instrument default, as only the stacking and detuning are set
    // here.
    voice.unison = 4;
    voice.detuneCents = 22.0;
    voice.envelope = {0.9, 0.8, 0.8, 1.3};
    voice.cutoffHz = 850.0;
    return voice;
}

Instrument flute() {
    Instrument voice;
    voice.waveform = Waveform::Triangle;
    voice.envelope = {0.09, 0.4, 0.75, 0.35};
    voice.cutoffHz = 2200.0;
    voice.vibratoHz = 4.8;
    voice.vibratoCents = 18.0;
    voice.vibratoDelay = 0.35;
    return voice;
}

Instrument bass() {
    Instrument voice;
    voice.waveform = Waveform::Triangle;
    voice.subOctave = 0.4;
    voice.envelope = {0.02, 0.6, 0.5, 0.3};
    voice.cutoffHz = 600.0;
    return voice;
}

}  // namespace

Samples seaTheme() {
    LoopMix mix(kTempo, kBars);
    LoopMix arpeggios(kTempo, kBars);
    const int beatsPerBar = mix.beatsPerBar();
    const NoteVoice harpVoice = voiceOf(harp());
    const NoteVoice padVoice = voiceOf(pad());
    const NoteVoice bassVoice = voiceOf(bass());
    const double barSeconds = beatsPerBar * mix.secondsPerBeat();

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[bar % kChords.size()];
        const double start = bar * beatsPerBar;
        // Up the chord into the next octave and back, in eighths.
        constexpr int kRun[] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int step = 0; step < 8; ++step) {
            const int index = kRun[step];
            // Index 4 reaches one step past the chord by taking its first tone another octave up.
            // On kDmaj7 the run is 66, 69, 73, 76, 78, 76, 73, 69.
            const int tone = index < 4 ? chord.tones[index] + 12 : chord.tones[0] + 24;
            arpeggios.add(harpVoice(midiToHz(tone), 0.3), start + 0.5 * step, 0.5f);
        }
        for (int tone : chord.tones) mix.add(padVoice(midiToHz(tone), barSeconds), start, 0.07f);
        mix.add(bassVoice(midiToHz(chord.bass), 0.45 * barSeconds), start, 0.32f);
        // The fifth comes in at beat 2.5, after the root's 1.8 beats are over.
        mix.add(bassVoice(midiToHz(chord.bass + 7), 0.2 * barSeconds), start + 2.5, 0.2f);

        mix.addPattern(
            "X.........x.....", start, [](int) { return kickDrum(110.0, 48.0, 0.4); }, 0.3f);
        // Each bar has its own block of sixteen seeds, one for every step a pattern can hold, so
        // shakes in different bars do not share a seed.
        mix.addPattern(
            "..o...x...o...x.", start, [bar](int hit) { return shaker(0x5a4eu + 16u * bar + hit); },
            0.05f);
    }
    // A dotted-eighth echo turns the harp into ripples.
    arpeggios.addEcho(0.75, 0.45f, 4);
    // Adding the harp after its echo keeps the other instruments dry.
    mix.add(arpeggios, 0.28f);
    mix.addNotes(kMelody.notes, kMelodyStartBeat, voiceOf(flute()), 0.2f, 0.95);

    // Bubbles rise in little clusters, at places and pitches drawn from a fixed seed.
    NoiseSource dice(0xb0bb1e5u);
    // Clusters begin about 3.43 beats apart, each pushed later by a random amount.
    for (int cluster = 0; cluster < 14; ++cluster) {
        const double beat = cluster * (mix.beats() / 14.0) + 2.0 * dice.uniform();
        // Draws from 0 up to but not including 1 give two, three or four bubbles.
        const int count = 2 + static_cast<int>(3.0 * dice.uniform());
        for (int b = 0; b < count; ++b) {
            // Every draw advances the same generator, so adding, removing or reordering one
            // changes all the bubbles after it.
            const double from = 450.0 + 700.0 * dice.uniform();
            const double seconds = 0.05 + 0.07 * dice.uniform();
            mix.add(bubble(from, from * 2.6, seconds), beat + 0.18 * b + 0.1 * dice.uniform(),
                    0.05f);
        }
    }
    return mix.samples();
}

}  // namespace platform::sfx
