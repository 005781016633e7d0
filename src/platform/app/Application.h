#pragma once

#include <functional>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace platform {

// The running program as the game sees it: activation, keys (the back key among them), quitting,
// keeping the device awake and the device's manufacturer text.
class Application : public EventDispatcher {
public:
    explicit Application(std::string manufacturer) : manufacturer_(std::move(manufacturer)) {}

    const std::string& manufacturer() const { return manufacturer_; }

    bool isActive() const { return active_; }
    // Sends Event::ACTIVATE / Event::DEACTIVATE when the state changes.
    void setActive(bool active);

    // Sends KeyboardEvent::KEY_DOWN; the back key quits unless a listener prevents it.
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    bool keepAwake() const { return keepAwake_; }
    void setKeepAwake(bool keepAwake);
    // The shell applies the setting to the device (the screen saver on the desktop).
    void onKeepAwakeChanged(std::function<void(bool)> apply) { applyKeepAwake_ = std::move(apply); }

private:
    std::string manufacturer_;
    bool active_ = true;
    bool quitRequested_ = false;
    bool keepAwake_ = false;
    std::function<void(bool)> applyKeepAwake_;
};

}  // namespace platform
