/*
 * Keeps one broadcaster in the current GameSession, created on first use, and wraps a bare name in
 * an event to dispatch it.
 */
#include "common/MyEventBroadcuster.h"

#include "game/GameSession.h"

MyEventBroadcuster& MyEventBroadcuster::instance() {
    auto& broadcaster = GameSession::current().broadcaster;
    // The constructor is private, so std::make_unique could not reach it.
    if (!broadcaster) broadcaster.reset(new MyEventBroadcuster());
    return *broadcaster;
}

void MyEventBroadcuster::dispatchMyEvent(const std::string& eventName) {
    platform::Event event(eventName);
    dispatchEvent(event);
}
