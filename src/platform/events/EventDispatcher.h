#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/events/Event.h"

namespace platform {

using ListenerId = std::uint64_t;

class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(const std::string& type, Listener listener);
    // A listener for one event class; events of another class are not passed to it.
    template <class E>
    ListenerId addTypedListener(const std::string& type, std::function<void(E&)> listener) {
        return addEventListener(type, [fn = std::move(listener)](Event& e) {
            if (auto* typed = dynamic_cast<E*>(&e)) fn(*typed);
        });
    }
    void removeEventListener(const std::string& type, ListenerId id);
    void removeEventListeners(const std::string& type);
    bool hasEventListener(const std::string& type) const;

    // Runs the listeners of this object and, for a bubbling event, of its parents.
    void dispatchEvent(Event& event);

protected:
    // The objects a bubbling event visits after this one, nearest first.
    virtual std::vector<std::shared_ptr<EventDispatcher>> bubblePath() { return {}; }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool removed = false;
    };
    void notify(Event& event);

    // Entries are shared so a dispatch walks a snapshot: listeners added during it wait
    // for the next event, listeners removed during it are skipped.
    std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace platform
