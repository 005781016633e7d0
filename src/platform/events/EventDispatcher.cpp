#include "platform/events/EventDispatcher.h"

#include <unordered_map>

#include "platform/containers/SweptList.h"

namespace platform {
namespace listeners {

struct Entry {
    EventDispatcher::Listener fn;
    bool removed = false;
};

// Entries live on the heap, so one stays put while its own call adds listeners.
inline bool isRemoved(const std::unique_ptr<Entry>& entry) {
    return entry->removed;
}

struct List : SweptList<std::unique_ptr<Entry>, &isRemoved> {};

struct Table {
    // Node-based, so a list keeps its address while other types are added.
    std::unordered_map<std::string, List> byType;
};

}  // namespace listeners

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        cancel();
        table_ = std::move(other.table_);
        list_ = std::exchange(other.list_, nullptr);
        entry_ = std::exchange(other.entry_, nullptr);
    }
    return *this;
}

void Subscription::cancel() {
    if (const auto table = table_.lock(); table && entry_) {
        entry_->removed = true;
        list_->sweep();
    }
    table_.reset();
    list_ = nullptr;
    entry_ = nullptr;
}

std::pair<listeners::List*, listeners::Entry*> EventDispatcher::add(const std::string& type,
                                                                    Listener listener) {
    if (!table_) table_ = std::make_shared<listeners::Table>();
    listeners::List& list = table_->byType[type];
    auto entry = std::make_unique<listeners::Entry>(listeners::Entry{std::move(listener)});
    listeners::Entry* added = entry.get();
    list.add(std::move(entry));
    return {&list, added};
}

Subscription EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    const auto [list, entry] = add(type, std::move(listener));
    return Subscription(table_, list, entry);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    if (!table_) return false;
    const auto found = table_->byType.find(type);
    return found != table_->byType.end() && found->second.anyUnmarked();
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
    if (!table_) return;
    // Held, so the walk goes on when a listener destroys this object.
    const std::shared_ptr<listeners::Table> table = table_;
    const auto found = table->byType.find(event.type());
    if (found == table->byType.end()) return;
    event.currentTarget_ = this;
    found->second.walk([&event](const std::unique_ptr<listeners::Entry>& entry) {
        // The entry, not its slot: the listener may add others and move the slots.
        listeners::Entry& running = *entry;
        running.fn(event);
    });
}

}  // namespace platform
