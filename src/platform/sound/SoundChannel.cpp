/*
 * Forwards playback control to the mixer, passing along the voice this channel shares with it. The
 * channel keeps no copy of volume or position, so each query reads the voice's current state under
 * the mixer's lock.
 */
#include "platform/sound/SoundChannel.h"

namespace platform {

SoundChannel::SoundChannel(std::string soundName, std::shared_ptr<SoundMixer> mixer,
                           std::shared_ptr<SoundVoice> voice)
    : soundName_(std::move(soundName)), mixer_(std::move(mixer)), voice_(std::move(voice)) {}

void SoundChannel::stop() {
    mixer_->stop(*voice_);
}

double SoundChannel::volume() const {
    return mixer_->volume(*voice_);
}

void SoundChannel::setVolume(double volume) {
    mixer_->setVolume(*voice_, volume);
}

bool SoundChannel::isPlaying() const {
    return mixer_->isPlaying(*voice_);
}

double SoundChannel::positionMs() const {
    return mixer_->positionMs(*voice_);
}

bool SoundChannel::tweenGet(TweenProperty property, double& value) const {
    if (property != TweenProperty::Volume) return false;
    value = volume();
    return true;
}

// Goes through setVolume(), so the mixer clamps an overshoot: 1.2 is stored, and read back, as
// 1.0.
void SoundChannel::tweenSet(TweenProperty property, double value) {
    if (property == TweenProperty::Volume) setVolume(value);
}

}  // namespace platform
