/*
 * Adds up the playing voices and moves them forward, driven either by mix(), as an audio device
 * asks for frames, or by a clock set with followClock(). Both ways end in advance(), which moves
 * each voice and drops finished ones. Public methods take the lock; the private helpers expect it
 * to be held already.
 */
#include "platform/sound/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Reads the clock at once to set its zero point, so the function must be callable.
void SoundMixer::followClock(std::function<double()> nowMs) {
    std::lock_guard lock(mutex_);
    nowMs_ = std::move(nowMs);
    clockStartMs_ = nowMs_();
    clockFrames_ = 0;
}

void SoundMixer::start(std::shared_ptr<SoundVoice> voice) {
    std::lock_guard lock(mutex_);
    // Time already past is settled before the voice joins, or it would be moved forward by frames
    // from before its start.
    catchUpWithClock();
    voices_.push_back(std::move(voice));
}

void SoundMixer::stop(SoundVoice& voice) {
    std::lock_guard lock(mutex_);
    catchUpWithClock();
    voice.stopped = true;
}

bool SoundMixer::isPlaying(SoundVoice& voice) {
    std::lock_guard lock(mutex_);
    catchUpWithClock();
    return !voice.finished();
}

double SoundMixer::positionMs(SoundVoice& voice) {
    std::lock_guard lock(mutex_);
    catchUpWithClock();
    return framesToMs(voice.positionFrame());
}

double SoundMixer::volume(const SoundVoice& voice) {
    std::lock_guard lock(mutex_);
    return voice.volume;
}

void SoundMixer::setVolume(SoundVoice& voice, double volume) {
    std::lock_guard lock(mutex_);
    voice.volume = clampVolume(volume);
}

double SoundMixer::globalVolume() {
    std::lock_guard lock(mutex_);
    return globalVolume_;
}

void SoundMixer::setGlobalVolume(double volume) {
    std::lock_guard lock(mutex_);
    globalVolume_ = clampVolume(volume);
}

void SoundMixer::mix(float* out, int frames) {
    // Voices are added onto the buffer, so it must start as silence.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kMixChannels, 0.0f);
    {
        std::lock_guard lock(mutex_);
        advance(out, frames);
    }
    for (int i = 0; i < frames * kMixChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SoundMixer::catchUpWithClock() {
    if (!nowMs_) return;
    // Counted from the start rather than per call, so rounding never drifts.
    const double elapsedMs = nowMs_() - clockStartMs_;
    // The small addition keeps a product just below a whole number from losing a frame: 10 ms is
    // 441 frames, even if it comes out as 440.9999999.
    const auto target = static_cast<std::int64_t>(std::floor(elapsedMs * kMixRate / 1000.0 + 1e-6));
    if (target <= clockFrames_) return;
    advance(nullptr, target - clockFrames_);
    clockFrames_ = target;
}

// A null out moves the voices without producing sound. A voice with 300 frames left adds only 300
// of 1024, and the rest stays as it was. addVoice() must run before playedFrames changes, since it
// reads its position from there.
void SoundMixer::advance(float* out, std::int64_t frames) {
    for (const auto& voice : voices_) {
        if (voice->finished()) continue;
        const std::int64_t count = std::min(frames, voice->totalFrames - voice->playedFrames);
        if (out != nullptr) addVoice(*voice, out, count);
        voice->playedFrames += count;
    }
    std::erase_if(voices_, [](const auto& voice) { return voice->finished(); });
}

void SoundMixer::addVoice(const SoundVoice& voice, float* out, std::int64_t frames) const {
    const float gain = voice.volume * globalVolume_;
    std::int64_t played = voice.playedFrames;
    while (frames > 0) {
        // Loops wrap here. With passFrames 100, startFrame 20 and 250 frames played, a request for
        // 120 reads 50 frames from frame 70, then 70 from frame 20. passFrames must not be zero.
        const std::int64_t inPass = played % voice.passFrames;
        const std::int64_t chunk = std::min(frames, voice.passFrames - inPass);
        const float* src =
            voice.buffer->samples.data() + (voice.startFrame + inPass) * kMixChannels;
        for (std::int64_t i = 0; i < chunk * kMixChannels; ++i) out[i] += src[i] * gain;
        out += chunk * kMixChannels;
        played += chunk;
        frames -= chunk;
    }
}

}  // namespace platform
