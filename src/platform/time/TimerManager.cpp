#include "platform/time/TimerManager.h"

namespace platform {

std::shared_ptr<Timer> TimerManager::create(double delayMs, int repeatCount) {
    std::shared_ptr<Timer> timer(new Timer(*this, delayMs, repeatCount));
    timers_.add(timer);
    return timer;
}

std::shared_ptr<Timer> TimerManager::earliestRunning() const {
    std::shared_ptr<Timer> earliest;
    for (const auto& weak : timers_.entries()) {
        auto timer = weak.lock();
        if (!timer || !timer->running_) {
            continue;
        }
        if (!earliest || timer->nextDueMs_ < earliest->nextDueMs_ ||
            (timer->nextDueMs_ == earliest->nextDueMs_ &&
             timer->startOrder_ < earliest->startOrder_)) {
            earliest = std::move(timer);
        }
    }
    return earliest;
}

void TimerManager::fireDue(double untilMs) {
    // The scan is linear: a program runs a handful of timers, and ticks may start, stop,
    // retime or destroy any of them, which a linear scan takes in its stride.
    while (auto timer = earliestRunning()) {
        if (timer->nextDueMs_ > untilMs) {
            break;
        }
        firingAtMs_ = timer->nextDueMs_;
        timer->fire();
    }
    firingAtMs_.reset();
    timers_.sweep();
}

std::optional<double> TimerManager::nextDueMs() const {
    if (auto timer = earliestRunning()) {
        return timer->nextDueMs_;
    }
    return std::nullopt;
}

double TimerManager::nowMs() const {
    return firingAtMs_ ? *firingAtMs_ : clock_.nowMs();
}

}  // namespace platform
