/*
 * Synthesises short one-shot effects from oscillators, filtered noise, rendered notes and
 * exponential decays. Each effect builds its own buffer, either by filling a fixed length sample
 * by sample or by layering sounds at chosen times. Layers go through mixAt, which lengthens the
 * buffer when a sound runs past its end, and bell supplies the metallic ring that several effects
 * share. Oscillators and filters carry state from one sample to the next, so the loops must run
 * forward in time.
 */
#include "sfx/sounds/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sfx/synth/Fade.h"
#include "sfx/synth/Instrument.h"
#include "sfx/synth/Mastering.h"
#include "sfx/synth/NoiseSource.h"
#include "sfx/synth/Note.h"
#include "sfx/synth/Oscillator.h"
#include "sfx/synth/Percussion.h"
#include "sfx/synth/StateVariableFilter.h"

namespace platform::sfx {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Adds `sound` into `into` from `seconds` on, growing it as needed.
void mixAt(Samples& into, const Samples& sound, double seconds, float gain) {
    const std::size_t start = secondsToFrames(seconds);
    // The added stretch is silent, so layers can come in any order and may leave gaps. In
    // chestOpening the last bell starts at 0.695 s and lasts 0.5 s, which extends a 0.55 s buffer
    // to about 1.195 s.
    if (into.size() < start + sound.size()) into.resize(start + sound.size(), 0.0f);
    for (std::size_t i = 0; i < sound.size(); ++i) into[start + i] += sound[i] * gain;
}

// A struck bell: a sine with the inharmonic partials that make it ring like metal.
Samples bell(double frequencyHz, double timeConstant, double seconds) {
    Oscillator fundamental(Waveform::Sine);
    Oscillator second(Waveform::Sine);
    Oscillator third(Waveform::Sine);
    Samples out(secondsToFrames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        const double onset = std::min(t / 0.002, 1.0);
        const double body = fundamental.next(frequencyHz) * std::exp(-t / timeConstant);
        // The upper partials fade two and four times faster than the fundamental, so the strike
        // begins bright and ends as a nearly pure tone. A time constant of 0.08 s gives them 0.04
        // s and 0.02 s.
        const double shimmer =
            0.35 * second.next(frequencyHz * 2.76) * std::exp(-t / (timeConstant * 0.5)) +
            0.15 * third.next(frequencyHz * 5.4) * std::exp(-t / (timeConstant * 0.25));
        out[i] = static_cast<float>((body + shimmer) * onset);
    }
    // An exponential never reaches zero. The first coin bell, 0.12 s long with a constant of 0.08
    // s, is still at about 22 percent when it ends, and cutting it there would click.
    fadeOut(out, 0.03);
    return out;
}

}  // namespace

Samples coinChime() {
    Instrument chime;
    chime.waveform = Waveform::Square;
    chime.envelope = {0.002, 0.16, 0.0, 0.06};
    chime.cutoffHz = 4500.0;
    chime.cutoffAttackHz = 4000.0;
    chime.cutoffDecay = 0.05;
    Samples out;
    mixAt(out, renderNote(chime, midiToHz(83), 0.075), 0.0, 0.55f);  // B5
    mixAt(out, bell(midiToHz(83), 0.08, 0.12), 0.0, 0.3f);
    // The higher note enters just as the first one's 0.075 s are up, while the first bell still
    // rings beneath it.
    mixAt(out, renderNote(chime, midiToHz(88), 0.36), 0.075, 0.55f);  // E6
    mixAt(out, bell(midiToHz(88), 0.22, 0.45), 0.075, 0.35f);
    return out;
}

Samples enemyExplosion() {
    NoiseSource noise(0x5eed0001u);
    StateVariableFilter rumble;
    Samples out(secondsToFrames(0.8));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        // The cutoff falls from 7250 Hz towards 250 Hz and passes about 2825 Hz after 0.09 s, so a
        // bright crack darkens into a rumble.
        const double cutoff = 250.0 + 7000.0 * std::exp(-t / 0.09);
        const double level = std::min(t / 0.002, 1.0) * std::exp(-t / 0.16);
        out[i] = static_cast<float>(rumble.process(noise.next(), cutoff, 0.9).low * level);
    }
    // The thump is added before the clipping so that both layers are driven as one sound.
    mixAt(out, kickDrum(170.0, 42.0, 0.5), 0.0, 0.9f);
    // Driven a little, so the burst sounds dense rather than hissy.
    softClip(out, 1.8);
    return out;
}

Samples heroDies() {
    struct Wah {
        int midi;
        double seconds;
    };
    constexpr Wah kWahs[] = {{67, 0.26}, {66, 0.26}, {65, 0.26}, {64, 0.62}};  // G4 F#4 F4 E4
    // These live outside the loops so that phase and filter memory run on through all four wahs.
    Oscillator low(Waveform::Saw);
    Oscillator high(Waveform::Saw, 0.5);
    StateVariableFilter mouth;
    Samples out;
    for (std::size_t w = 0; w < std::size(kWahs); ++w) {
        const Wah& wah = kWahs[w];
        const bool last = w + 1 == std::size(kWahs);
        for (std::size_t i = 0; i < secondsToFrames(wah.seconds); ++i) {
            const double t = frameToSeconds(i);
            const double progress = t / wah.seconds;
            double pitch = midiToHz(wah.midi);
            // The exponent is in semitones, hence the division by 12. The wobble swings 0.35
            // semitone either way, and the sag is 0.2 semitone halfway through and 0.8 at the end.
            if (last) {
                // The last wah wobbles and sags, like a trombone running out of breath.
                pitch *= std::pow(
                    2.0, (0.35 * std::sin(kTwoPi * 5.5 * t) - 0.8 * progress * progress) / 12.0);
            }
            // This rises from 0 to 1 at the middle of the wah and returns, moving the cutoff from
            // 350 Hz to 2250 Hz and back like a mouth opening and closing.
            const double opening = std::pow(std::sin(std::numbers::pi * progress), 1.5);
            const double cutoff = 350.0 + 1900.0 * opening;
            // Each wah starts from silence and fades back to it, which hides the jump in pitch to
            // the next.
            const double level = std::min(t / 0.025, 1.0) * std::min((wah.seconds - t) / 0.04, 1.0);
            // The second saw is about 7 cents sharp, so the pair beats slowly and sounds thicker.
            const float tone = 0.5f * (low.next(pitch) + high.next(pitch * 1.004));
            out.push_back(static_cast<float>(mouth.process(tone, cutoff, 2.5).low * level));
        }
    }
    return out;
}

Samples infoBlip() {
    Instrument blip;
    blip.waveform = Waveform::Triangle;
    blip.envelope = {0.004, 0.07, 0.0, 0.05};
    blip.cutoffHz = 3000.0;
    Samples out = renderNote(blip, midiToHz(81), 0.2);  // A5
    // The bell sits an octave above the note and is kept faint, so it only adds sparkle to the
    // attack.
    mixAt(out, bell(midiToHz(93), 0.05, 0.15), 0.0, 0.12f);
    return out;
}

Samples laserShot() {
    Oscillator square(Waveform::Square);
    Oscillator saw(Waveform::Saw, 0.3);
    StateVariableFilter filter;
    Samples out(secondsToFrames(0.2));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        // The pitch drops from 1720 Hz towards 220 Hz and is near 772 Hz after 45 ms.
        const double pitch = 220.0 + 1500.0 * std::exp(-t / 0.045);
        const double level = std::min(t / 0.0015, 1.0) * std::exp(-t / 0.06);
        const float tone = 0.6f * square.next(pitch) + 0.4f * saw.next(pitch * 0.5);
        // The cutoff follows the pitch down, from 6360 Hz at the start towards 1860 Hz, so the
        // tone dulls as it falls.
        out[i] = static_cast<float>(filter.process(tone, 1200.0 + 3 * pitch, 1.4).low * level);
    }
    return out;
}

Samples chestOpening() {
    // The creak: a rubbing hinge, many tiny slips per second through the lid's wood.
    NoiseSource jitter(0x5eed0002u);
    StateVariableFilter wood;
    StateVariableFilter grain;
    Samples out(secondsToFrames(0.55));
    double phase = 0.0;
    double slip = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        const double rate = 38.0 + 22.0 * std::sin(kTwoPi * 1.6 * t) + 6.0 * jitter.next();
        // Phase counts slips: each time it passes 1 a new one fires. Subtracting 1 instead of
        // clearing it keeps the remainder, so the rate stays true on average.
        phase += rate / kSampleRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            slip = 1.0;
        }
        // Each slip dies away with a 4 ms time constant, leaving a short tick to excite the two
        // filters.
        slip *= std::exp(-1.0 / (0.004 * kSampleRate));
        const double swell = std::sin(std::numbers::pi * t / 0.55);
        const float pulse = static_cast<float>(slip * swell);
        const float body =
            wood.process(pulse, 850.0 + 150.0 * std::sin(kTwoPi * 1.6 * t), 4.0).band;
        out[i] = body + 0.5f * grain.process(pulse, 2300.0, 3.0).band;
    }
    // The sparkle: bells climbing a major pentatonic as the lid comes up.
    constexpr int kSparkle[] = {88, 91, 93, 96, 98, 100};  // E6 G6 A6 C7 D7 E7
    // The first bell enters at 0.42 s, before the creak ends at 0.55 s, so the two parts overlap.
    for (std::size_t s = 0; s < std::size(kSparkle); ++s) {
        mixAt(out, bell(midiToHz(kSparkle[s]), 0.12, 0.5), 0.42 + 0.055 * double(s), 0.22f);
    }
    return out;
}

Samples treasureFanfare() {
    Instrument brass;
    brass.waveform = Waveform::Saw;
    brass.unison = 2;
    brass.detuneCents = 10.0;
    brass.envelope = {0.008, 0.15, 0.7, 0.12};
    brass.cutoffHz = 2200.0;
    brass.cutoffAttackHz = 2500.0;
    brass.cutoffDecay = 0.08;
    brass.vibratoHz = 6.0;
    brass.vibratoCents = 15.0;
    brass.vibratoDelay = 0.15;
    constexpr int kRun[] = {72, 76, 79};  // C5 E5 G5
    Samples out;
    // Three notes 0.08 s apart fill the time up to 0.24 s, exactly where the chord lands.
    for (std::size_t n = 0; n < std::size(kRun); ++n) {
        mixAt(out, renderNote(brass, midiToHz(kRun[n]), 0.06), 0.08 * double(n), 0.5f);
        mixAt(out, bell(midiToHz(kRun[n] + 12), 0.1, 0.2), 0.08 * double(n), 0.2f);
    }
    constexpr int kChord[] = {72, 76, 79, 84};  // C major, held
    // Four notes sound at once here, so each is quieter than the notes of the run.
    for (int midi : kChord) mixAt(out, renderNote(brass, midiToHz(midi), 0.6), 0.24, 0.3f);
    mixAt(out, bell(midiToHz(96), 0.3, 0.8), 0.24, 0.25f);
    return out;
}

Samples buttonPop() {
    Oscillator tone(Waveform::Sine);
    Samples out(secondsToFrames(0.06));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        const double pitch = 450.0 + 600.0 * std::exp(-t / 0.008);
        // By the end at 0.06 s the level is below 1 percent, so no closing fade is needed.
        const double level = std::min(t / 0.001, 1.0) * std::exp(-t / 0.012);
        out[i] = static_cast<float>(tone.next(pitch) * level);
    }
    return out;
}

}  // namespace platform::sfx
