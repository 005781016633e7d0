/*
 * Carries a coordinate pair that callers brace-initialise, so x must precede y.
 */
#pragma once

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
};

}  // namespace platform
