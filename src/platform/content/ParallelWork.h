#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// Runs work(0) ... work(count - 1) on a few threads and returns when all are done. For loading
// before the game starts: each call must touch only what belongs to its own index.
void runInParallel(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace platform
