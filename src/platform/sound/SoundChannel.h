#pragma once

#include <memory>
#include <string>

#include "platform/sound/SoundMixer.h"
#include "platform/tween/Tweenable.h"

namespace platform {

// The game's handle on one playback. Tweening Volume fades it.
class SoundChannel : public Tweenable {
public:
    SoundChannel(std::string soundName, std::shared_ptr<SoundMixer> mixer,
                 std::shared_ptr<SoundVoice> voice);

    const std::string& soundName() const { return soundName_; }
    // Silences the playback for good.
    void stop();
    double volume() const;
    void setVolume(double volume);
    // False once stopped or once the last pass has reached the end of the sound.
    bool isPlaying() const;
    // Position within the sound; its length after the last pass.
    double positionMs() const;

    bool tweenGet(TweenProperty property, double& value) const override;
    void tweenSet(TweenProperty property, double value) override;

private:
    std::string soundName_;
    std::shared_ptr<SoundMixer> mixer_;
    std::shared_ptr<SoundVoice> voice_;
};

}  // namespace platform
