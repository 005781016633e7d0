#pragma once

#include "platform/time/Clock.h"

namespace platform {

// Time that moves only when told to, for tests and the headless driver.
// nowMs starts at 0; the Unix time starts at 0 until set and moves along with advance().
class ManualClock final : public Clock {
public:
    double nowMs() const override { return nowMs_; }
    double unixTime() const override { return unixTime_; }

    // Steps of zero or less are ignored, so nowMs stays monotonic.
    void advance(double ms);
    void setUnixTime(double seconds) { unixTime_ = seconds; }

private:
    double nowMs_ = 0;
    double unixTime_ = 0;
};

}  // namespace platform
