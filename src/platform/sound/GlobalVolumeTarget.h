#pragma once

#include <memory>

#include "platform/sound/SoundMixer.h"
#include "platform/tween/Tweenable.h"

namespace platform {

// Lets a tween fade every sound at once through the mixer's global volume.
class GlobalVolumeTarget : public Tweenable {
public:
    explicit GlobalVolumeTarget(std::shared_ptr<SoundMixer> mixer);

    bool tweenGet(TweenProperty property, double& value) const override;
    void tweenSet(TweenProperty property, double value) override;

private:
    std::shared_ptr<SoundMixer> mixer_;
};

}  // namespace platform
