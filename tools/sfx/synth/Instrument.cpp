/*
 * Renders a note sample by sample: the oscillators are summed, filtered, then shaped by the
 * envelope. Pitch and cutoff are held between control blocks, while the envelope is evaluated at
 * every sample.
 */
#include "sfx/synth/Instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "sfx/synth/StateVariableFilter.h"

namespace platform::sfx {

namespace {

double centsToRatio(double cents) {
    return std::pow(2.0, cents / 1200.0);
}

}  // namespace

Samples renderNote(const Instrument& instrument, double frequencyHz, double gate) {
    const int voices = std::max(instrument.unison, 1);
    std::vector<Oscillator> oscillators;
    std::vector<double> ratios;
    for (int v = 0; v < voices; ++v) {
        // Five voices get -0.5, -0.25, 0, 0.25 and 0.5, so 26 cents of detune reaches 13 either
        // way. A single voice is handled apart to avoid dividing by zero.
        const double spread = voices == 1 ? 0.0 : static_cast<double>(v) / (voices - 1) - 0.5;
        ratios.push_back(centsToRatio(spread * instrument.detuneCents));
        // Unison voices start out of phase, or they would add up to one loud click.
        oscillators.emplace_back(instrument.waveform, 0.61803 * v);
    }
    Oscillator sub(Waveform::Sine);
    StateVariableFilter filter;
    // Detuned voices add up roughly as the square root of their number, so this keeps loudness
    // steady as unison grows.
    const double level = 1.0 / std::sqrt(static_cast<double>(voices));

    // Vibrato and the filter sweep are slow, so they are worked out once a block of samples.
    constexpr std::size_t kControlBlock = 32;
    double pitch = frequencyHz;
    double cutoff = instrument.cutoffHz;
    Samples out(secondsToFrames(instrument.envelope.length(gate)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        if (i % kControlBlock == 0) {
            // Restarting from the base frequency keeps vibrato from accumulating from block to
            // block.
            pitch = frequencyHz;
            if (instrument.vibratoCents > 0.0) {
                const double depth = std::clamp((t - instrument.vibratoDelay) / 0.3, 0.0, 1.0);
                const double wobble = std::sin(2.0 * std::numbers::pi * instrument.vibratoHz * t);
                pitch *= centsToRatio(instrument.vibratoCents * depth * wobble);
            }
            cutoff = instrument.cutoffHz +
                     instrument.cutoffAttackHz * std::exp(-t / instrument.cutoffDecay);
        }
        double sum = 0.0;
        for (int v = 0; v < voices; ++v) sum += oscillators[v].next(pitch * ratios[v]);
        if (instrument.subOctave > 0.0) {
            // The square root cancels the later level factor, so subOctave means the same for any
            // unison count.
            sum +=
                instrument.subOctave * std::sqrt(static_cast<double>(voices)) * sub.next(pitch / 2);
        }
        const float filtered =
            filter.process(static_cast<float>(sum), cutoff, instrument.resonance).low;
        out[i] = static_cast<float>(filtered * level * instrument.envelope.at(t, gate));
    }
    return out;
}

}  // namespace platform::sfx
