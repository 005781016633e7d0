#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/display/Clip.h"
#include "platform/display/Library.h"
#include "platform/events/EventDispatcher.h"
#include "platform/tween/Tween.h"

// The on-screen controller of a run: five fingers that can be enabled, tapped and reloaded.
// It knows nothing of items or powers; whoever plays fills the callback slots.
class ZPFingerprint : public platform::Clip {
public:
    static constexpr int FINGER_COUNT = 5;
    // Where the controller stands on each side of the screen; on the left it is mirrored.
    static constexpr double POSITION_X_ON_RIGHT = 885.55;
    static constexpr double POSITION_X_ON_LEFT = 260;

    using Callback = std::function<void()>;

    // Makes the library create "ZPFingerprint" as this class.
    static void bindLibraryClasses(platform::Library& library);

    void onCreated() override;

    // No reloads and every finger disabled; running reloads drop without their callbacks.
    void resetFingerprint();
    // Reload durations in whole seconds; 0 means the finger has no reload.
    void setupFingerprintReloads(int d0 = 0, int d1 = 0, int d2 = 0, int d3 = 0, int d4 = 0);
    void setReloadDurationFinger0(int duration) { setReloadDuration(0, duration); }
    void setReloadDurationFinger1(int duration) { setReloadDuration(1, duration); }
    void setReloadDurationFinger2(int duration) { setReloadDuration(2, duration); }
    void setReloadDurationFinger3(int duration) { setReloadDuration(3, duration); }
    void setReloadDurationFinger4(int duration) { setReloadDuration(4, duration); }

    // Finger 0 shows the given weapon image; without one its image holder is emptied.
    void enableFinger0(bool enable, std::shared_ptr<platform::DisplayObject> image = nullptr);
    void enableFinger1(bool enable) { enableFinger(1, enable); }
    void enableFinger2(bool enable) { enableFinger(2, enable); }
    void enableFinger3(bool enable) { enableFinger(3, enable); }
    void enableFinger4(bool enable) { enableFinger(4, enable); }

    bool isFingerEnabled0() const { return isFingerEnabled(0); }
    bool isFingerEnabled1() const { return isFingerEnabled(1); }
    bool isFingerEnabled2() const { return isFingerEnabled(2); }
    bool isFingerEnabled3() const { return isFingerEnabled(3); }
    bool isFingerEnabled4() const { return isFingerEnabled(4); }

    bool isReloadingFinger0() const { return isReloading(0); }
    bool isReloadingFinger1() const { return isReloading(1); }
    bool isReloadingFinger2() const { return isReloading(2); }
    bool isReloadingFinger3() const { return isReloading(3); }
    bool isReloadingFinger4() const { return isReloading(4); }

    // A paused reload keeps its remaining time until it is resumed.
    void pauseAllRunningReloading();
    void resumeAllRunningReloading();

    // Stands on the right, or mirrored on the left; nothing moves when already on that side.
    void placeOnSide(bool onRight);

    Callback onClickFinger0, onClickFinger1, onClickFinger2, onClickFinger3, onClickFinger4;
    Callback onReloadCompletedFinger0, onReloadCompletedFinger1, onReloadCompletedFinger2,
        onReloadCompletedFinger3, onReloadCompletedFinger4;

private:
    struct Finger {
        std::shared_ptr<platform::Clip> clip;
        std::shared_ptr<platform::DisplayObject> high;
        std::shared_ptr<platform::DisplayObject> mask;
        std::shared_ptr<platform::DisplayObject> disabled;
        double maskRestY = 0;
        int reloadSeconds = 0;
        bool reloadCompleted = true;
        std::shared_ptr<platform::Tween> reload;
        platform::Subscription tapListener;
    };

    void setReloadDuration(int index, int seconds);
    void enableFinger(int index, bool enable);
    bool isFingerEnabled(int index) const;
    bool isReloading(int index) const;
    void onFingerTapped(int index);
    void onReloadFinished(int index);
    Callback& clickSlot(int index);
    Callback& reloadCompletedSlot(int index);

    std::array<Finger, FINGER_COUNT> fingers_;
};
