#pragma once

#include <memory>

namespace platform {

namespace listeners {
struct Table;
struct List;
struct Entry;
}  // namespace listeners

// A listener's hold on an EventDispatcher: the listener stays while the handle lives, and goes
// when the handle is destroyed, reassigned or cancelled. Movable, not copyable; it may outlive
// its dispatcher, and then does nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    // Removes the listener now; a dispatch under way does not reach it any more.
    void cancel();
    // The listener is still on a living dispatcher.
    bool active() const { return entry_ && !table_.expired(); }

private:
    friend class EventDispatcher;
    Subscription(std::weak_ptr<listeners::Table> table, listeners::List* list,
                 listeners::Entry* entry)
        : table_(std::move(table)), list_(list), entry_(entry) {}

    std::weak_ptr<listeners::Table> table_;
    // Valid while the table lives: an entry leaves its list only through its handle.
    listeners::List* list_ = nullptr;
    listeners::Entry* entry_ = nullptr;
};

}  // namespace platform
