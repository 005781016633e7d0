#include "common/MyEventBroadcuster.h"

MyEventBroadcuster& MyEventBroadcuster::instance() {
    static MyEventBroadcuster broadcaster;
    return broadcaster;
}

void MyEventBroadcuster::dispatchMyEvent(const std::string& eventName) {
    platform::Event event(eventName);
    dispatchEvent(event);
}
