#include "platform/app/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/store/DefaultDataDir.h"
#include "platform/time/SystemClock.h"

namespace platform {

Runtime* Runtime::current_ = nullptr;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// The wall clock may lag real time by this much before it is set again.
constexpr double kMostWallClockLagSeconds = 1;

std::shared_ptr<Clock> makeClock(const RuntimeOptions& options) {
    assert(!(options.manualClock && options.clock && !options.stepsInRealTime) &&
           "the manual clock is the runtime's own");
    if (options.manualClock) return std::make_shared<ManualClock>();
    if (options.clock) return options.clock;
    return std::make_shared<SystemClock>();
}

std::shared_ptr<Clock> makePace(const RuntimeOptions& options) {
    if (!options.manualClock || !options.stepsInRealTime) return nullptr;
    if (options.clock) return options.clock;
    return std::make_shared<SystemClock>();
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
      clock_(makeClock(options_)),
      manual_(options_.manualClock ? static_cast<ManualClock*>(clock_.get()) : nullptr),
      dataDir_(options_.dataDir.empty() ? defaultDataDir().value_or(".") : options_.dataDir),
      timers_(*clock_),
      sound_(soundOptions(options_.silentSound, *clock_)),
      stores_(dataDir_),
      stage_(options_.stageWidth, options_.stageHeight, options_.frameRate),
      application_(options_.manufacturer),
      random_(options_.seed),
      pace_(makePace(options_)) {
    assert(!current_ && "one runtime at a time");
    current_ = this;
    if (pace_) {
        manual_->setUnixTime(pace_->unixTime());
        nextStepAtMs_ = pace_->nowMs();
    }
    // On the manual clock the first frame is due one frame length after the start, so N frames
    // take exactly N frame lengths; in real time it is due at once.
    followFrameRate(clock_->nowMs() - (manual_ ? 0 : stage_.frameMs()));
}

Runtime::~Runtime() {
    stores_.drain();
    current_ = nullptr;
}

Runtime& Runtime::current() {
    assert(current_);
    return *current_;
}

bool Runtime::exists() {
    return current_ != nullptr;
}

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

double Runtime::nextFrameAtMs() const {
    if (stage_.frameRate() <= 0 || frameBaseRate_ <= 0) return kNever;
    return frameBaseMs_ + double(framesSinceBase_) * 1000.0 / frameBaseRate_;
}

void Runtime::followFrameRate(double nowMs) {
    double rate = stage_.frameRate();
    if (rate <= 0 || rate == frameBaseRate_) return;
    frameBaseMs_ = nowMs;
    frameBaseRate_ = rate;
    framesSinceBase_ = 1;
}

bool Runtime::pumpRealtime() {
    if (pace_) return stepInRealTime();
    serviceBetweenFrames();
    double now = clock_->nowMs();
    followFrameRate(now);
    if (now < nextFrameAtMs()) return false;
    runFrame();
    ++framesSinceBase_;
    // After a long stall start afresh instead of racing to catch up.
    if (nextFrameAtMs() < now) {
        frameBaseMs_ = now;
        framesSinceBase_ = 1;
    }
    return true;
}

double Runtime::msUntilNextFrame() const {
    if (pace_) return nextStepAtMs_ - pace_->nowMs();
    return nextFrameAtMs() - clock_->nowMs();
}

bool Runtime::stepInRealTime() {
    serviceBetweenFrames();
    const double now = pace_->nowMs();
    if (now < nextStepAtMs_) return false;
    const auto framesBefore = stage_.frameCount();
    stepOneFrame();
    ++realTimeSteps_;
    nextStepAtMs_ += stage_.frameMs();
    // After a stall the game goes on from where it was instead of racing to catch up.
    if (nextStepAtMs_ < now) nextStepAtMs_ = now + stage_.frameMs();
    const double realUnixTime = pace_->unixTime();
    if (std::abs(realUnixTime - manual_->unixTime()) > kMostWallClockLagSeconds) {
        manual_->setUnixTime(realUnixTime);
        if (wallClockSet_) wallClockSet_(realUnixTime);
    }
    return stage_.frameCount() != framesBefore;
}

void Runtime::advanceManual(double ms) {
    assert(manual_);
    const double target = manual_->nowMs() + std::max(ms, 0.0);
    // Frames land on whole multiples of the frame length; a hair of slack absorbs rounding.
    constexpr double kSlack = 1e-6;
    for (;;) {
        followFrameRate(manual_->nowMs());
        double frameAt = nextFrameAtMs();
        double timerAt = timers_.nextDueMs().value_or(kNever);
        double at = std::min(frameAt, timerAt);
        if (at > target + kSlack) break;
        manual_->advance(at - manual_->nowMs());
        if (timerAt <= frameAt) {
            serviceBetweenFrames();
        } else {
            runFrame();
            ++framesSinceBase_;
        }
    }
    manual_->advance(target - manual_->nowMs());
    serviceBetweenFrames();
}

void Runtime::runFrames(int count) {
    assert(manual_);
    for (int i = 0; i < count; ++i) stepOneFrame();
}

void Runtime::stepOneFrame() {
    // Without frames, time still moves by a frame length, so timers go on. Each step on its own,
    // so N steps in real time and a script's `frames N` reach the same times.
    if (stage_.frameRate() <= 0) return advanceManual(stage_.frameMs());
    followFrameRate(manual_->nowMs());
    advanceManual(std::max(nextFrameAtMs() - manual_->nowMs(), 0.0));
}

}  // namespace platform
