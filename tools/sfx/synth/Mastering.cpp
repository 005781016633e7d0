/*
 * Sets final levels and adds the lead-in that playback skips.
 */
#include "sfx/synth/Mastering.h"

#include <algorithm>
#include <cmath>

#include "sfx/synth/Fade.h"

namespace platform::sfx {

void normalisePeak(Samples& sound, double peakDbfs) {
    float peak = 0.0f;
    for (float sample : sound) peak = std::max(peak, std::abs(sample));
    // Silence has no peak to scale and would divide by zero.
    if (peak == 0.0f) return;
    const auto scale = static_cast<float>(std::pow(10.0, peakDbfs / 20.0) / peak);
    for (float& sample : sound) sample *= scale;
}

// Peaks end at tanh(drive), below full scale, so normalise again for an exact level.
void softClip(Samples& sound, double drive) {
    normalisePeak(sound, 0.0);
    for (float& sample : sound) sample = static_cast<float>(std::tanh(drive * sample));
}

Samples finishEffect(Samples sound, double leadInMs, double peakDbfs) {
    // Fading comes before normalising because it may lower the peak.
    fadeOut(sound, 0.01);
    normalisePeak(sound, peakDbfs);
    sound.insert(sound.begin(), secondsToFrames(leadInMs / 1000.0), 0.0f);
    return sound;
}

Samples finishMusicLoop(const Samples& loop, double preRollMs, double peakDbfs) {
    const std::size_t preRoll = std::min(loop.size(), secondsToFrames(preRollMs / 1000.0));
    // The copied tail precedes the whole loop, so the output is longer by preRoll samples.
    Samples out(loop.end() - static_cast<std::ptrdiff_t>(preRoll), loop.end());
    out.insert(out.end(), loop.begin(), loop.end());
    normalisePeak(out, peakDbfs);
    return out;
}

}  // namespace platform::sfx
