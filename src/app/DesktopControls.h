#pragma once

#include "platform/app/Runtime.h"

// The keyboard stands in for the second hand a phone player has: holding Space or the Up arrow
// is a finger held on the touch layer, the keys 1 to 5 tap the controller's fingers 0 to 4, and
// P or Escape taps the pause button (or, while the pause menu shows, its resume button). A game
// controller's keys (GamepadKeys.h) do the same, and also press the play button or the button
// home or back of the page shown (after a death: continue with a life, or close the run); a
// controller unplugged pauses a run.
class DesktopControls {
public:
    explicit DesktopControls(platform::Runtime& runtime);
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

private:
    void onKeyDown(const std::string& key);
    void onKeyUp(const std::string& key);
    // A touch that lands and lifts at the centre of the named object, if it can be touched now;
    // whatever lies on top of it there receives the tap, as under a finger.
    bool tapAt(const std::string& path);

    platform::Runtime& runtime_;
    platform::Subscription keyDownListener_;
    platform::Subscription keyUpListener_;
    int climbKeysHeld_ = 0;
};
