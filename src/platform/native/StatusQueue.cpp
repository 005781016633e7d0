/*
 * Hands entries between threads under one mutex; takeAll swaps the whole list out, so the lock is
 * held briefly.
 */
#include "platform/native/StatusQueue.h"

#include <utility>

namespace platform {

void StatusQueue::push(Entry entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

std::vector<StatusQueue::Entry> StatusQueue::takeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(entries_, {});
}

}  // namespace platform
