#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/events/Event.h"
#include "platform/events/Subscription.h"

namespace platform {

// Listeners by event type. Listeners added during a dispatch wait for the next event; listeners
// removed during it are not reached (the list rule of containers/SweptList.h).
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    // The listener stays while the returned handle lives.
    [[nodiscard]] Subscription addEventListener(const std::string& type, Listener listener);
    // A listener for one event class; events of another class are not passed to it.
    template <class E>
    [[nodiscard]] Subscription addTypedListener(const std::string& type,
                                                std::function<void(E&)> listener) {
        return addEventListener(type, typed<E>(std::move(listener)));
    }
    // A listener for as long as this object lives, such as an object's handler of its own
    // touches or a handler bound to a control for good; of one event class when one is given.
    template <class E = Event>
    void addLifetimeListener(const std::string& type,
                             std::type_identity_t<std::function<void(E&)>> listener) {
        if constexpr (std::is_same_v<E, Event>) {
            add(type, std::move(listener));
        } else {
            add(type, typed<E>(std::move(listener)));
        }
    }
    bool hasEventListener(const std::string& type) const;

    // Runs the listeners of this object and, for a bubbling event, of its parents.
    void dispatchEvent(Event& event);

protected:
    // The objects a bubbling event visits after this one, nearest first.
    virtual std::vector<std::shared_ptr<EventDispatcher>> bubblePath() { return {}; }

private:
    template <class E>
    static Listener typed(std::function<void(E&)> listener) {
        return [fn = std::move(listener)](Event& e) {
            if (auto* typedEvent = dynamic_cast<E*>(&e)) fn(*typedEvent);
        };
    }
    // The list of the type and the entry added to it.
    std::pair<listeners::List*, listeners::Entry*> add(const std::string& type, Listener listener);
    void notify(Event& event);

    // Shared so that handles can tell it is gone, and so that a dispatch keeps it while a
    // listener destroys this object. Made at the first listener.
    std::shared_ptr<listeners::Table> table_;
};

}  // namespace platform
