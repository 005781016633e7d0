#include "platform/time/SystemClock.h"

namespace platform {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::nowMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
}

double SystemClock::unixTime() const {
    // Since C++20 the system clock's epoch is the Unix epoch.
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace platform
