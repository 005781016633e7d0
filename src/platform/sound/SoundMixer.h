#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/SoundVoice.h"

namespace platform {

// Sums the playing voices into the output. The audio callback calls mix() on its own thread;
// everything else runs on the game thread, so all voice state sits behind one lock.
class SoundMixer {
public:
    // Without an audio device nothing calls mix(): time then passes by this clock instead, so
    // sounds still end when their duration has elapsed.
    void followClock(std::function<double()> nowMs);

    void start(std::shared_ptr<SoundVoice> voice);
    void stop(SoundVoice& voice);
    bool isPlaying(SoundVoice& voice);
    double positionMs(SoundVoice& voice);
    double volume(const SoundVoice& voice);
    void setVolume(SoundVoice& voice, double volume);

    // Applied on top of every voice's volume.
    double globalVolume();
    void setGlobalVolume(double volume);

    // Writes `frames` frames of the mix format to `out` and moves every voice on by as much.
    void mix(float* out, int frames);

private:
    void catchUpWithClock();
    // A null `out` moves the voices on without producing sound.
    void advance(float* out, std::int64_t frames);
    void addVoice(const SoundVoice& voice, float* out, std::int64_t frames) const;

    std::mutex mutex_;
    std::vector<std::shared_ptr<SoundVoice>> voices_;
    float globalVolume_ = 1.0f;
    std::function<double()> nowMs_;
    double clockStartMs_ = 0.0;
    std::int64_t clockFrames_ = 0;
};

}  // namespace platform
