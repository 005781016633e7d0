#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/PlaybackRecord.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/SoundOutput.h"
#include "platform/sound/SoundSystemOptions.h"
#include "platform/tween/Tweenable.h"

namespace platform {

class SdlAudioOutput;

// The program's one sound facility: plays library sounds on the audio device, or silently
// (timed by the game clock) when there is none.
class SoundSystem {
public:
    explicit SoundSystem(SoundSystemOptions options = {});
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    SoundLibrary& library() { return library_; }
    SoundOutput output() const { return output_; }

    // Plays the library sound `name` from `startMs` at `volume` (0..1). `loops` is how many
    // times it plays, 0 and 1 both meaning once (music passes something like 999); each pass
    // starts again at `startMs`. Null for an unknown sound.
    std::shared_ptr<SoundChannel> play(const std::string& name, double startMs = 0.0,
                                       double volume = 1.0, int loops = 0);

    // Applied on top of every channel's volume.
    double globalVolume() const { return mixer_->globalVolume(); }
    void setGlobalVolume(double volume) { mixer_->setGlobalVolume(volume); }
    // Tweening Volume on this fades the global volume.
    std::shared_ptr<Tweenable> globalVolumeTarget() const { return globalVolumeTarget_; }

    // Every play() since the last call, oldest first, in every output mode. Only the most
    // recent kMaxRecordedPlaybacks are kept, so a game nobody reads from stays small.
    std::vector<PlaybackRecord> takeRecordedPlaybacks();
    static constexpr std::size_t kMaxRecordedPlaybacks = 4096;

private:
    SoundLibrary library_;
    std::shared_ptr<SoundMixer> mixer_;
    std::shared_ptr<Tweenable> globalVolumeTarget_;
    std::unique_ptr<SdlAudioOutput> device_;  // after mixer_: closed before the mixer goes
    SoundOutput output_ = SoundOutput::Headless;
    std::deque<PlaybackRecord> records_;
};

}  // namespace platform
