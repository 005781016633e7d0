/*
 * Steps both times together: advance(1500) adds 1500 to nowMs and 1.5 to unixTime.
 */
#include "platform/time/ManualClock.h"

namespace platform {

void ManualClock::advance(double ms) {
    // Written as a negation so that NaN is ignored too.
    if (!(ms > 0)) {
        return;
    }
    nowMs_ += ms;
    unixTime_ += ms / 1000;
}

}  // namespace platform
