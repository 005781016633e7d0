// Frame times of the benchmarks that keep every frame: a wall-clock stopwatch in milliseconds
// and the percentile of the kept times.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace bench {

// The value at fraction p (0.5 the median) of the sorted values, by the nearest index.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto nearest = static_cast<std::size_t>(std::lround(p * double(values.size() - 1)));
    std::size_t index = std::min(values.size() - 1, nearest);
    return values[index];
}

template <class F>
double millisecondsOf(F&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace bench
