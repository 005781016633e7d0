#pragma once

#include <cmath>
#include <limits>

// The whole part of `value` as an int, stopping at the limits of an int; NaN counts as 0.
// A plain cast of a number beyond the range is undefined, and stored numbers can be anything.
inline int zpSaturatedInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
