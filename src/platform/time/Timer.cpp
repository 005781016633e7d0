/*
 * Keeps one timer's schedule and count. start() sets the first due time, then TimerManager calls
 * fire() at each due moment, which plans the next tick before running the callbacks, so these may
 * stop, restart or retime the timer.
 */
#include "platform/time/Timer.h"

#include <algorithm>

#include "platform/time/TimerManager.h"

namespace platform {

Timer::Timer(TimerManager& manager, double delayMs, int repeatCount)
    : manager_(manager),
      delayMs_(std::max(delayMs, kMinDelayMs)),
      repeatCount_(std::max(repeatCount, 0)) {}

void Timer::setDelay(double ms) {
    delayMs_ = std::max(ms, kMinDelayMs);
    if (running_) {
        // With the last tick at 1000, a delay of 100 set at 1300 is due at 1300, not 1100.
        nextDueMs_ = std::max(lastTickMs_ + delayMs_, manager_.nowMs());
    }
}

void Timer::start() {
    if (running_) {
        return;
    }
    // A timer stopped early keeps its count: stopped after 2 of 3 ticks, it has one left.
    if (completed()) {
        currentCount_ = 0;
    }
    running_ = true;
    lastTickMs_ = manager_.nowMs();
    nextDueMs_ = lastTickMs_ + delayMs_;
    startOrder_ = manager_.takeStartOrder();
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::fire() {
    ++currentCount_;
    // Counts from the due time, so lateness does not add up: due at 100 with delay 50, the next is
    // 150 even if fired at 117.
    lastTickMs_ = nextDueMs_;
    nextDueMs_ = lastTickMs_ + delayMs_;
    // Settled before onTick_, so a restart or reset in that callback does not cancel onComplete_.
    const bool finished = completed();
    if (finished) {
        running_ = false;
    }
    // Copies, so a callback may replace or drop them while it runs.
    if (auto tick = onTick_) {
        tick();
    }
    if (finished) {
        if (auto complete = onComplete_) {
            complete();
        }
    }
}

}  // namespace platform
