#pragma once

#include "platform/events/Event.h"

namespace platform {

// Keys the shell reports by name: "back", "space", "up", "1".."5", "p", "escape" and so on.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    static constexpr const char* BACK = "back";

    KeyboardEvent(std::string type, std::string key)
        : Event(std::move(type)), key_(std::move(key)) {}
    const std::string& key() const { return key_; }

    // A listener that handles the back key itself keeps the program from quitting.
    void preventDefault() { defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }

private:
    std::string key_;
    bool defaultPrevented_ = false;
};

}  // namespace platform
