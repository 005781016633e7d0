#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform::test {

// Two 0xAARRGGBB colours whose channels differ by at most tolerance; the message shows both.
inline ::testing::AssertionResult argbNear(std::uint32_t actual, std::uint32_t expected,
                                           int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xff), e = int((expected >> shift) & 0xff);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08x, expected 0x%08x", unsigned(actual),
                          unsigned(expected));
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace platform::test
