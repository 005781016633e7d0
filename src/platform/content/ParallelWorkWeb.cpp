#include "platform/content/ParallelWork.h"

namespace platform {

// The page has one thread: the work runs in turn on it.

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    for (std::size_t i = 0; i < count; ++i) work(i);
}

void runAlongside(const std::function<void()>& beside, const std::function<void()>& here) {
    beside();
    here();
}

}  // namespace platform
