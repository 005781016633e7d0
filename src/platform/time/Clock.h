#pragma once

namespace platform {

// The program's sense of time. The main loop owns one; tests drive a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock was made; never goes backwards.
    virtual double nowMs() const = 0;
    // Wall clock in Unix seconds, with a fraction. May jump when the user sets the date.
    virtual double unixTime() const = 0;
};

}  // namespace platform
