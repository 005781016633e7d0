/*
 * Turns activation changes and key presses into events for listeners, and keeps the flags that the
 * code driving the program reads back.
 */
#include "platform/app/Application.h"

#include "platform/events/KeyboardEvent.h"

namespace platform {

void Application::setActive(bool active) {
    if (active == active_) return;
    // Stored before the dispatch, so a listener that asks isActive() gets the new state.
    active_ = active;
    Event event(active ? Event::ACTIVATE : Event::DEACTIVATE);
    dispatchEvent(event);
}

void Application::keyDown(const std::string& key) {
    KeyboardEvent event(KeyboardEvent::KEY_DOWN, key);
    dispatchEvent(event);
    // Tested after the dispatch, since listeners prevent the default while handling the event.
    if (key == KeyboardEvent::BACK && !event.isDefaultPrevented()) quit();
}

void Application::keyUp(const std::string& key) {
    KeyboardEvent event(KeyboardEvent::KEY_UP, key);
    dispatchEvent(event);
}

void Application::setKeepAwake(bool keepAwake) {
    keepAwake_ = keepAwake;
    if (applyKeepAwake_) applyKeepAwake_(keepAwake);
}

}  // namespace platform
