#pragma once

#include <chrono>

#include "platform/time/Clock.h"

namespace platform {

// Real time: a steady clock for nowMs, the system clock for unixTime.
class SystemClock final : public Clock {
public:
    SystemClock();
    double nowMs() const override;
    double unixTime() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace platform
