/*
 * Spreads indexed work over a few threads that draw from one shared counter, or runs one task
 * beside another. Both functions return only after their threads are joined.
 */
#include "platform/content/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace platform {

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    // Past four threads librsvg's parsers mostly wait on each other (measured on 15 cores).
    std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    threads = std::min(threads, count);
    // Declared before the helpers, which are joined first on the way out, so counter and lambda
    // outlive them.
    std::atomic<std::size_t> next{0};
    auto drain = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(drain);
    // The caller works too: three jobs on 15 cores mean two helpers plus this thread.
    drain();
}

void runAlongside(const std::function<void()>& beside, const std::function<void()>& here) {
    std::jthread helper(beside);
    here();
}

}  // namespace platform
