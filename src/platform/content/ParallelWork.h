#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// Runs work(0) ... work(count - 1) on a few threads and returns when all are done. For loading
// before the game starts: each call must touch only what belongs to its own index. Where there
// are no threads (the web build) the work runs in turn on the calling thread.
void runInParallel(std::size_t count, const std::function<void(std::size_t)>& work);

// Runs beside() on a thread of its own while here() runs, and returns when both are done.
void runAlongside(const std::function<void()>& beside, const std::function<void()>& here);

}  // namespace platform
