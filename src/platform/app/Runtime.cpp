#include "platform/app/Runtime.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/store/DefaultDataDir.h"
#include "platform/time/SystemClock.h"

namespace platform {

Runtime* Runtime::current_ = nullptr;

namespace {

std::unique_ptr<Clock> makeClock(bool manual) {
    if (manual) return std::make_unique<ManualClock>();
    return std::make_unique<SystemClock>();
}

SoundSystemOptions soundOptions(bool silent, const Clock& clock) {
    SoundSystemOptions o;
    o.headless = silent;
    o.nowMs = [&clock] { return clock.nowMs(); };
    return o;
}

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      clock_(makeClock(options_.manualClock)),
      manual_(dynamic_cast<ManualClock*>(clock_.get())),
      dataDir_(options_.dataDir.empty() ? defaultDataDir().value_or(".") : options_.dataDir),
      timers_(*clock_),
      sound_(soundOptions(options_.silentSound, *clock_)),
      stores_(dataDir_),
      stage_(options_.stageWidth, options_.stageHeight, options_.frameRate),
      application_(options_.manufacturer),
      random_(options_.seed) {
    assert(!current_ && "one runtime at a time");
    current_ = this;
    // On the manual clock a frame is due one frame length after each other: N frames take
    // exactly N frame lengths.
    nextFrameAtMs_ = clock_->nowMs() + (manual_ ? stage_.frameMs() : 0);
}

Runtime::~Runtime() {
    stores_.drain();
    current_ = nullptr;
}

Runtime& Runtime::current() {
    assert(current_);
    return *current_;
}

bool Runtime::exists() { return current_ != nullptr; }

void Runtime::serviceBetweenFrames() {
    timers_.fireDue(clock_->nowMs());
    http_.poll();
    native_.deliverQueued();
    stores_.poll();
}

void Runtime::runFrame() {
    serviceBetweenFrames();
    tweens_.advance(clock_->nowMs());
    stage_.advanceFrame();
}

bool Runtime::pumpRealtime() {
    serviceBetweenFrames();
    double now = clock_->nowMs();
    if (stage_.frameRate() <= 0 || now < nextFrameAtMs_) return false;
    runFrame();
    // Keep the frame rhythm; after a long stall start afresh instead of racing to catch up.
    nextFrameAtMs_ += stage_.frameMs();
    if (nextFrameAtMs_ < now) nextFrameAtMs_ = now + stage_.frameMs();
    return true;
}

void Runtime::advanceManual(double ms) {
    assert(manual_);
    const double target = manual_->nowMs() + std::max(ms, 0.0);
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // Frames land on whole multiples of the frame length; a hair of slack absorbs rounding.
    constexpr double kSlack = 1e-6;
    for (;;) {
        double frameAt = stage_.frameRate() > 0 ? nextFrameAtMs_ : kNever;
        double timerAt = timers_.nextDueMs().value_or(kNever);
        double at = std::min(frameAt, timerAt);
        if (at > target + kSlack) break;
        manual_->advance(at - manual_->nowMs());
        if (timerAt <= frameAt) {
            serviceBetweenFrames();
        } else {
            runFrame();
            nextFrameAtMs_ = frameAt + stage_.frameMs();
        }
    }
    manual_->advance(target - manual_->nowMs());
    serviceBetweenFrames();
    if (stage_.frameRate() <= 0) nextFrameAtMs_ = std::max(nextFrameAtMs_, target);
}

void Runtime::runFrames(int count) {
    assert(manual_);
    if (stage_.frameRate() <= 0) return;
    for (int i = 0; i < count; ++i) advanceManual(std::max(nextFrameAtMs_ - manual_->nowMs(), 0.0));
}

}  // namespace platform
