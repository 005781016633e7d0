#pragma once

#include <string>

#include "platform/events/EventDispatcher.h"

// The global channel of application events: anyone may listen, anyone may send.
class MyEventBroadcuster : public platform::EventDispatcher {
public:
    static MyEventBroadcuster& instance();

    // Sends a plain event of that name to the listeners.
    void dispatchMyEvent(const std::string& eventName);

private:
    MyEventBroadcuster() = default;
};
