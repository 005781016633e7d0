/*
 * Works backwards from the last sample, which is multiplied by zero; a sound shorter than the fade
 * is ramped whole.
 */
#include "sfx/synth/Fade.h"

#include <algorithm>

namespace platform::sfx {

void fadeOut(Samples& sound, double seconds) {
    const std::size_t frames = std::min(sound.size(), secondsToFrames(seconds));
    for (std::size_t i = 0; i < frames; ++i) {
        sound[sound.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(frames);
    }
}

}  // namespace platform::sfx
