#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/containers/SweptList.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"

namespace platform {

// Runs every Timer of the program. The main loop calls fireDue once per turn; the headless
// driver steps its ManualClock from one nextDueMs to the next.
class TimerManager {
public:
    explicit TimerManager(const Clock& clock) : clock_(clock) {}
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    // A stopped timer; call start() on it.
    std::shared_ptr<Timer> create(double delayMs, int repeatCount = 0);

    // Fires every tick due up to untilMs in time order (ties in start order), catching up on
    // ticks that were missed. Timers started from a tick and due by untilMs fire in this call.
    void fireDue(double untilMs);
    // When the earliest running timer is due, if any is running.
    std::optional<double> nextDueMs() const;

    // Inside a tick callback, the moment that tick was due; otherwise the clock's time.
    double nowMs() const;

private:
    friend class Timer;
    std::uint64_t takeStartOrder() { return ++lastStartOrder_; }
    std::shared_ptr<Timer> earliestRunning() const;

    static bool isDropped(const std::weak_ptr<Timer>& timer) { return timer.expired(); }

    const Clock& clock_;
    // A timer whose last holder let go is marked by that alone; fireDue sweeps. Ticks are picked
    // by due time from the whole list, so a timer started by a tick fires in the same call.
    SweptList<std::weak_ptr<Timer>, &TimerManager::isDropped> timers_;
    std::optional<double> firingAtMs_;
    std::uint64_t lastStartOrder_ = 0;
};

}  // namespace platform
