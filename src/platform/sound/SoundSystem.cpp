/*
 * Builds the sound facility around one shared mixer, which the device, the fade target and each
 * channel also hold. The constructor settles how time passes: an open device drives the mixer,
 * otherwise a clock does. After that, playing a sound means finding its buffer, noting the request
 * and handing the mixer a voice.
 */
#include "platform/sound/SoundSystem.h"

#include <chrono>

#include "platform/app/Log.h"
#include "platform/sound/GlobalVolumeTarget.h"
#include "platform/sound/SdlAudioOutput.h"

namespace platform {

namespace {

// The steady clock's epoch is arbitrary, so only differences between two results mean anything.
double steadyClockMs() {
    using Ms = std::chrono::duration<double, std::milli>;
    return std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SoundSystem::SoundSystem(SoundSystemOptions options)
    : mixer_(std::make_shared<SoundMixer>()),
      globalVolumeTarget_(std::make_shared<GlobalVolumeTarget>(mixer_)) {
    if (!options.headless) {
        std::string error;
        device_ = SdlAudioOutput::open(mixer_, error);
        output_ = device_ ? SoundOutput::Device : SoundOutput::Silent;
        if (!device_) log("sound: running silent, " + error);
    }
    if (!device_) mixer_->followClock(options.nowMs ? std::move(options.nowMs) : steadyClockMs);
}

// Defaulted here because destroying device_ needs the complete SdlAudioOutput, which the header
// only declares.
SoundSystem::~SoundSystem() = default;

std::shared_ptr<SoundChannel> SoundSystem::play(const std::string& name, double startMs,
                                                double volume, int loops) {
    std::shared_ptr<const SoundBuffer> sound = library_.find(name);
    // Unknown names leave before the recording step, so they never show up among the recorded
    // playbacks.
    if (!sound) return nullptr;
    if (records_.size() == kMaxRecordedPlaybacks) records_.pop_front();
    records_.push_back({name, volume, startMs, loops});
    auto voice = std::make_shared<SoundVoice>(std::move(sound), startMs, loops, volume);
    mixer_->start(voice);
    return std::make_shared<SoundChannel>(name, mixer_, std::move(voice));
}

std::vector<PlaybackRecord> SoundSystem::takeRecordedPlaybacks() {
    std::vector<PlaybackRecord> taken(records_.begin(), records_.end());
    records_.clear();
    return taken;
}

}  // namespace platform
