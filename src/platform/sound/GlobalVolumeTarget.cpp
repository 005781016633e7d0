/*
 * Passes Volume tweens straight to the mixer, which holds the value, so reads and writes meet
 * there; other properties make tweenGet return false and tweenSet do nothing.
 */
#include "platform/sound/GlobalVolumeTarget.h"

namespace platform {

GlobalVolumeTarget::GlobalVolumeTarget(std::shared_ptr<SoundMixer> mixer)
    : mixer_(std::move(mixer)) {}

bool GlobalVolumeTarget::tweenGet(TweenProperty property, double& value) const {
    if (property != TweenProperty::Volume) return false;
    value = mixer_->globalVolume();
    return true;
}

void GlobalVolumeTarget::tweenSet(TweenProperty property, double value) {
    if (property == TweenProperty::Volume) mixer_->setGlobalVolume(value);
}

}  // namespace platform
