#pragma once

#include "platform/app/Stage.h"
#include "platform/events/EventDispatcher.h"

// Follows the application into the background and back, and quits on the back key.
class NativeApplicationManager {
public:
    // The first call creates the manager for the stage; later calls ignore the argument.
    static NativeApplicationManager& instance(platform::Stage& stage);

    NativeApplicationManager(const NativeApplicationManager&) = delete;
    NativeApplicationManager& operator=(const NativeApplicationManager&) = delete;

    // The stage's frame rate when the manager was created; activation restores it.
    double initialFrameRate() const { return initialFrameRate_; }

private:
    explicit NativeApplicationManager(platform::Stage& stage);
    void onDeactivate();
    void onActivate();

    platform::Stage& stage_;
    double initialFrameRate_;
    platform::Subscription activateListener_;
    platform::Subscription deactivateListener_;
    platform::Subscription keyListener_;
};
