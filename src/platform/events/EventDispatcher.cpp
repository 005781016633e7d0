#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform {

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    ListenerId id = nextId_++;
    listeners_[type].push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto& entry : list) {
        if (entry->id == id) entry->removed = true;
    }
    std::erase_if(list, [](const auto& entry) { return entry->removed; });
    if (list.empty()) listeners_.erase(it);
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    for (auto& entry : it->second) entry->removed = true;
    listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    event.propagationStopped_ = false;
    // The path holds its objects alive, so a listener may remove or drop any of them.
    std::vector<std::shared_ptr<EventDispatcher>> path;
    if (event.bubbles()) path = bubblePath();
    notify(event);
    for (auto& next : path) {
        if (event.propagationStopped()) break;
        next->notify(event);
    }
    event.currentTarget_ = nullptr;
}

void EventDispatcher::notify(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return;
    event.currentTarget_ = this;
    std::vector<std::shared_ptr<Entry>> snapshot = it->second;
    for (auto& entry : snapshot) {
        if (!entry->removed) entry->fn(event);
    }
}

}  // namespace platform
