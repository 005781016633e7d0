/*
 * Turns a start time and loop count into frame counts, so that the position follows from
 * playedFrames alone.
 */
#include "platform/sound/SoundVoice.h"

#include <algorithm>

namespace platform {

// The initializers build on one another, so the members must stay declared in this order.
SoundVoice::SoundVoice(std::shared_ptr<const SoundBuffer> sound, double startMs, int loops,
                       double gain)
    : buffer(std::move(sound)),
      startFrame(std::clamp<std::int64_t>(msToFrames(startMs), 0, buffer->frames())),
      passFrames(buffer->frames() - startFrame),
      totalFrames(passFrames * std::max(loops, 1)),
      volume(clampVolume(gain)) {}

std::int64_t SoundVoice::positionFrame() const {
    // Also keeps an empty pass, whose passFrames is 0, away from the modulo. With startFrame 100,
    // 900-frame passes and 950 frames played, the position is 100 + 50 = 150.
    if (playedFrames >= totalFrames) return buffer->frames();
    return startFrame + playedFrames % passFrames;
}

}  // namespace platform
