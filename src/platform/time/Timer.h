#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class TimerManager;

// A repeating or counted timer run by a TimerManager. Made only by TimerManager::create and
// always held by shared_ptr; the manager keeps it weakly, so dropping the last reference (even
// from inside a tick) simply ends it. The manager must outlive calls to start() and setDelay().
class Timer {
public:
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    double delay() const { return delayMs_; }
    // While running, the next tick is due at the last tick (or the start) plus the new delay,
    // or at once if that time has already passed.
    void setDelay(double ms);
    // 0 runs forever; otherwise the timer stops itself after this many ticks and completes.
    int repeatCount() const { return repeatCount_; }
    int currentCount() const { return currentCount_; }
    bool running() const { return running_; }

    // Does nothing while running. A timer that had completed counts again from 0.
    void start();
    void stop() { running_ = false; }
    void reset();

    void onTick(std::function<void()> callback) { onTick_ = std::move(callback); }
    void onComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

    // Delays below this are run as this, so catching up always ends.
    static constexpr double kMinDelayMs = 1;

private:
    friend class TimerManager;
    Timer(TimerManager& manager, double delayMs, int repeatCount);

    bool completed() const { return repeatCount_ > 0 && currentCount_ >= repeatCount_; }
    // Called by the manager at nextDueMs_, with its time set to that moment.
    void fire();

    TimerManager& manager_;
    double delayMs_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    // The last tick, or the start when none has happened since.
    double lastTickMs_ = 0;
    double nextDueMs_ = 0;
    std::uint64_t startOrder_ = 0;
    std::function<void()> onTick_;
    std::function<void()> onComplete_;
};

}  // namespace platform
