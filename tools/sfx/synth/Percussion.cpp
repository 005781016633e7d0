/*
 * Synthesises each hit from decaying oscillators, filtered noise or both. Noise-based hits start
 * from filteredNoise, and some then reshape it or add a tone. Finished hits pass through ended.
 * The same arguments give the same samples, so variation between hits comes from the caller's
 * seed.
 */
#include "sfx/synth/Percussion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "sfx/synth/Fade.h"
#include "sfx/synth/NoiseSource.h"
#include "sfx/synth/Oscillator.h"
#include "sfx/synth/StateVariableFilter.h"

namespace platform::sfx {

namespace {

// A 1.5 ms fade-in, so even the hardest hit does not start with a click.
float onset(double time) {
    return static_cast<float>(std::min(time / 0.0015, 1.0));
}

// Every hit ends on a short fade, wherever its decay has got to.
Samples ended(Samples hit) {
    fadeOut(hit, 0.02);
    return hit;
}

// Drops to about 37% after one timeConstant and about 2% after four.
float decay(double time, double timeConstant) {
    return static_cast<float>(std::exp(-time / timeConstant));
}

// Noise through a band-pass (or high-pass) filter with an exponential decay.
Samples filteredNoise(double seconds, double cutoffHz, double resonance, bool highPass,
                      double timeConstant, std::uint32_t seed) {
    NoiseSource noise(seed);
    StateVariableFilter filter;
    Samples out(secondsToFrames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        const auto bands = filter.process(noise.next(), cutoffHz, resonance);
        // The noise leaves here with its onset and decay applied, so callers need these only for
        // tones they add.
        out[i] = (highPass ? bands.high : bands.band) * onset(t) * decay(t, timeConstant);
    }
    return out;
}

}  // namespace

Samples kickDrum(double punchHz, double bodyHz, double seconds) {
    Oscillator body(Waveform::Sine);
    Samples out(secondsToFrames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        // The pitch drop makes the punch: from 140 towards 45 Hz it passes about 80 Hz after 30
        // ms.
        const double pitch = bodyHz + (punchHz - bodyHz) * std::exp(-t / 0.03);
        // A quarter of the length as time constant brings the hit to about 2% by its end, whatever
        // its duration.
        out[i] = body.next(pitch) * onset(t) * decay(t, seconds / 4.0);
    }
    return ended(std::move(out));
}

Samples snareDrum(std::uint32_t seed) {
    Samples out = filteredNoise(0.25, 3000.0, 0.6, false, 0.06, seed);
    Oscillator tone(Waveform::Triangle);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        out[i] = 0.9f * out[i] + 0.6f * tone.next(185.0) * onset(t) * decay(t, 0.04);
    }
    return ended(std::move(out));
}

Samples handClap(std::uint32_t seed) {
    // The 1 s time constant leaves the noise nearly level, so the clap's own envelope below does
    // the shaping.
    Samples noise = filteredNoise(0.3, 1300.0, 1.2, false, 1.0, seed);
    // A few quick slaps, then the room.
    for (std::size_t i = 0; i < noise.size(); ++i) {
        const double t = frameToSeconds(i);
        // The time restarts every 11 ms, giving three slaps in the first 33 ms, each falling to
        // about 3% before the next; then one slower decay takes over.
        const double slap = std::fmod(t, 0.011);
        const double level = t < 0.033 ? std::exp(-slap / 0.003) : decay(t - 0.033, 0.07);
        noise[i] *= static_cast<float>(level) * onset(t);
    }
    return ended(std::move(noise));
}

Samples hiHat(double seconds, std::uint32_t seed) {
    return ended(filteredNoise(seconds, 7500.0, 0.8, true, seconds / 4.0, seed));
}

Samples shaker(std::uint32_t seed) {
    // The 0.09 s length must match the divisor in the sine below, so that its half cycle ends with
    // the sound.
    Samples out = filteredNoise(0.09, 6000.0, 0.9, false, 1.0, seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        // Beads swing in and back out.
        out[i] *= static_cast<float>(std::sin(std::numbers::pi * t / 0.09));
    }
    return ended(std::move(out));
}

Samples handDrumLow() {
    Oscillator skin(Waveform::Sine);
    Oscillator overtone(Waveform::Sine);
    Samples out(secondsToFrames(0.45));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        const double pitch = 92.0 + 40.0 * std::exp(-t / 0.02);
        const float body = skin.next(pitch) * decay(t, 0.14);
        // The overtone follows the gliding pitch at 2.3 times its frequency, which is not a whole
        // multiple, and dies sooner than the body.
        const float ring = 0.25f * overtone.next(pitch * 2.3) * decay(t, 0.05);
        out[i] = (body + ring) * onset(t);
    }
    return ended(std::move(out));
}

Samples handDrumHigh(std::uint32_t seed) {
    Samples out = filteredNoise(0.12, 3800.0, 2.0, false, 0.018, seed);
    Oscillator rim(Waveform::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        // The noise dies faster than the rim tone, 18 ms against 25, so the slap gives way to
        // pitch.
        out[i] = 1.6f * out[i] + 0.5f * rim.next(620.0) * onset(t) * decay(t, 0.025);
    }
    return ended(std::move(out));
}

Samples bubble(double fromHz, double toHz, double seconds) {
    Oscillator tone(Waveform::Sine);
    Samples out(secondsToFrames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = frameToSeconds(i);
        const double progress = t / seconds;
        // Glides by equal ratios: from 400 to 800 Hz the midpoint is about 566. Both frequencies
        // must be above zero.
        const double pitch = fromHz * std::pow(toHz / fromHz, progress);
        // The square root moves the sine's peak to a quarter of the way through, for a quick swell
        // and a long fall. It starts from zero, so no onset is needed.
        const double envelope = std::sin(std::numbers::pi * std::sqrt(progress)) * (1.0 - progress);
        out[i] = tone.next(pitch) * static_cast<float>(envelope);
    }
    return ended(std::move(out));
}

}  // namespace platform::sfx
