#pragma once

#include <cstdint>
#include <memory>

#include "platform/sound/SoundBuffer.h"

namespace platform {

// Mixing state of one playback. The audio thread advances it, so it is only touched under the
// SoundMixer lock.
struct SoundVoice {
    // `loops` is how many times the sound plays, 0 and 1 both meaning once; every pass starts
    // at `startMs`.
    SoundVoice(std::shared_ptr<const SoundBuffer> sound, double startMs, int loops, double gain);

    bool finished() const { return stopped || playedFrames >= totalFrames; }
    // Frame of the sound being heard; the sound's end once all passes are done.
    std::int64_t positionFrame() const;

    std::shared_ptr<const SoundBuffer> buffer;
    std::int64_t startFrame;
    std::int64_t passFrames;  // from startFrame to the end of the sound
    std::int64_t totalFrames;
    std::int64_t playedFrames = 0;
    float volume;
    bool stopped = false;
};

}  // namespace platform
