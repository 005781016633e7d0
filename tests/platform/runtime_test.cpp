#include "platform/app/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/display/DrawnArt.h"
#include "platform/time/ManualClock.h"
#include "support/ScratchFolder.h"

using namespace platform;

namespace {

class RuntimeLoop : public ::testing::Test {
protected:
    RuntimeLoop() : runtime(options()) {}
    RuntimeOptions options() const {
        RuntimeOptions o;
        o.manualClock = true;
        o.silentSound = true;
        o.dataDir = scratch.path() / "data";
        return o;
    }
    ScratchFolder scratch;
    Runtime runtime;
};

}  // namespace

TEST_F(RuntimeLoop, FramesFallOnWholeFrameLengthsWithoutDrift) {
    runtime.runFrames(600);
    EXPECT_EQ(runtime.stage().frameCount(), 600u);
    EXPECT_DOUBLE_EQ(runtime.clock().nowMs(), 10000);
    runtime.advanceManual(1000.0 / 60 / 2);  // half a frame: no frame
    EXPECT_EQ(runtime.stage().frameCount(), 600u);
    runtime.advanceManual(1000.0 / 60 / 2);
    EXPECT_EQ(runtime.stage().frameCount(), 601u);
}

TEST_F(RuntimeLoop, OrderWithinAFrameAndTimersInBetween) {
    std::vector<std::string> order;
    auto root = runtime.stage().root();
    auto timer = runtime.timers().create(25);
    timer->onTick(
        [&] { order.push_back("timer@" + std::to_string(int(runtime.clock().nowMs()))); });
    timer->start();
    auto target = std::make_shared<Clip>();
    root->addChild(target);
    bool tweenStarted = false;
    root->addLifetimeListener(Event::ENTER_FRAME, [&](Event&) {
        order.push_back("frame x=" + std::to_string(std::lround(target->x())));
        if (!tweenStarted) {
            tweenStarted = true;
            TweenOptions o;
            o.ease = {Ease::Linear};
            // Started by a frame listener: it first moves in the next frame.
            runtime.tweens().to(target, 1000.0 / 60 * 4 / 1000, {{TweenProperty::X, 400}}, o);
        }
    });
    runtime.runFrames(3);  // frames at 16.7, 33.3 and 50 ms; the timer at 25 and 50
    EXPECT_EQ(order, (std::vector<std::string>{"frame x=0", "timer@25", "frame x=100", "timer@50",
                                               "frame x=200"}));
}

TEST_F(RuntimeLoop, FrameRateZeroStopsFramesButNotTimers) {
    int ticks = 0;
    auto timer = runtime.timers().create(100);
    timer->onTick([&] { ++ticks; });
    timer->start();
    runtime.stage().setFrameRate(0);
    runtime.advanceManual(1000);
    EXPECT_EQ(runtime.stage().frameCount(), 0u);
    EXPECT_EQ(ticks, 10);
    runtime.runFrames(6);  // no frames; time still moves by six frame lengths
    EXPECT_EQ(runtime.stage().frameCount(), 0u);
    EXPECT_DOUBLE_EQ(runtime.clock().nowMs(), 1100);
    runtime.stage().setFrameRate(30);
    runtime.runFrames(3);
    EXPECT_EQ(runtime.stage().frameCount(), 3u);
    EXPECT_DOUBLE_EQ(runtime.clock().nowMs(), 1200);
}

namespace {

// The window's loop on a clock the test moves: the turns of the loop a player's machine makes,
// with no sleeps.
class RuntimeRealTime : public ::testing::Test {
protected:
    RuntimeRealTime() : runtime(options()) {
        runtime.stage().root()->addLifetimeListener(Event::ENTER_FRAME, [this](Event&) {
            frameTimes.push_back(clock->nowMs());
            order.push_back("frame@" + std::to_string(std::lround(clock->nowMs())));
        });
    }
    RuntimeOptions options() const {
        RuntimeOptions o;
        o.clock = clock;
        o.silentSound = true;
        o.dataDir = scratch.path() / "data";
        return o;
    }
    // The loop wakes at `ms`; true when it ran a frame.
    bool wakeAt(double ms) {
        clock->advance(ms - clock->nowMs());
        return runtime.pumpRealtime();
    }
    std::shared_ptr<Timer> startTimer(const std::string& name, double delayMs) {
        auto timer = runtime.timers().create(delayMs);
        timer->onTick([this, name] {
            order.push_back(name + "@" + std::to_string(std::lround(runtime.timers().nowMs())));
        });
        timer->start();
        return timer;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ScratchFolder scratch;
    Runtime runtime;
    std::vector<double> frameTimes;
    std::vector<std::string> order;
};

}  // namespace

TEST_F(RuntimeRealTime, FramesKeepTheirBeatWhenTheLoopWakesLate) {
    // Woken every 3 ms, the loop mostly finds a frame a little overdue.
    for (double t = 0; t <= 1002; t += 3) wakeAt(t);
    const double frameMs = 1000.0 / 60;
    // Due at 0, 16.7, ..., 1000: lateness below a frame length does not shift the beat.
    ASSERT_EQ(frameTimes.size(), 61u);
    for (std::size_t k = 0; k < frameTimes.size(); ++k) {
        EXPECT_GE(frameTimes[k], double(k) * frameMs - 1e-9) << "frame " << k;
        EXPECT_LT(frameTimes[k], double(k) * frameMs + 3) << "frame " << k;
    }
}

TEST_F(RuntimeRealTime, AfterAStallOneFrameRunsAndTheBeatStartsAfresh) {
    EXPECT_TRUE(wakeAt(0));
    EXPECT_FALSE(wakeAt(10));
    EXPECT_TRUE(wakeAt(17));
    // Half a second with no turn of the loop (a window drag, a slow disk): one frame, not a burst
    // of the thirty that were missed.
    EXPECT_TRUE(wakeAt(517));
    EXPECT_FALSE(wakeAt(517));
    EXPECT_FALSE(wakeAt(533));
    EXPECT_TRUE(wakeAt(534));  // one frame length after the stall: 533.7
    EXPECT_EQ(frameTimes, (std::vector<double>{0, 17, 517, 534}));
}

TEST_F(RuntimeRealTime, TimersThatFellDueTwiceCatchUpInTimeOrderBeforeTheFrame) {
    auto a = startTimer("a", 40);
    auto b = startTimer("b", 50);
    EXPECT_TRUE(wakeAt(0));
    EXPECT_TRUE(wakeAt(100));
    EXPECT_EQ(order,
              (std::vector<std::string>{"frame@0", "a@40", "b@50", "a@80", "b@100", "frame@100"}));
    // Their beat is kept too: the next ticks are due at 120 and 150, not a period after 100.
    EXPECT_EQ(runtime.timers().nextDueMs(), 120);
    order.clear();
    wakeAt(150);
    EXPECT_EQ(order, (std::vector<std::string>{"a@120", "b@150", "frame@150"}));
}

namespace {

// What a runtime's game saw: each frame and each tick of a 25 ms timer at its clock's time, and
// a timer that stops the frames from 300 to 400 ms, as a deactivation does.
struct SeenTimes {
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<Timer>> timers;
    Subscription frames;

    explicit SeenTimes(Runtime& runtime) {
        auto note = [this, &runtime](const std::string& what) {
            seen.push_back(what + "@" + std::to_string(runtime.clock().nowMs()));
        };
        frames = runtime.stage().root()->addEventListener(Event::ENTER_FRAME,
                                                          [note](Event&) { note("frame"); });
        auto tick = runtime.timers().create(25);
        tick->onTick([note] { note("tick"); });
        auto stop = runtime.timers().create(300, 1);
        stop->onTick([&runtime] { runtime.stage().setFrameRate(0); });
        auto resume = runtime.timers().create(400, 1);
        resume->onTick([&runtime] { runtime.stage().setFrameRate(60); });
        timers = {tick, stop, resume};
        for (auto& timer : timers) timer->start();
    }
};

}  // namespace

// A recorded window session: the manual clock steps a frame at a time as the real clock reaches
// each frame's time, so whatever the real loop does, the game sees what a script's `frames N`
// shows it, and a stall does not make the game race to catch up.
TEST(RuntimeSteppedInRealTime, TheGameSeesTheTimesOfTheSameNumberOfFrames) {
    ScratchFolder scratch;
    auto real = std::make_shared<ManualClock>();
    std::vector<std::string> stepped;
    std::uint64_t steps = 0;
    double steppedClock = 0;
    {
        RuntimeOptions o;
        o.manualClock = true;
        o.stepsInRealTime = true;
        o.clock = real;
        o.silentSound = true;
        o.dataDir = scratch.path() / "stepped";
        Runtime runtime(o);
        SeenTimes times(runtime);
        auto wakeEvery = [&](double ms, double until) {
            while (real->nowMs() < until) {
                real->advance(ms);
                runtime.pumpRealtime();
            }
        };
        wakeEvery(3, 500);
        wakeEvery(2000, 2500);  // a stall
        wakeEvery(7, 2700);
        steps = runtime.realTimeSteps();
        steppedClock = runtime.clock().nowMs();
        stepped = times.seen;
    }
    RuntimeOptions o;
    o.manualClock = true;
    o.silentSound = true;
    o.dataDir = scratch.path() / "script";
    Runtime runtime(o);
    SeenTimes times(runtime);
    runtime.runFrames(static_cast<int>(steps));
    EXPECT_EQ(times.seen, stepped);
    EXPECT_EQ(runtime.clock().nowMs(), steppedClock);
    // The 700 ms of real time around the stall went by in steps; the stall itself cost none.
    EXPECT_NEAR(steppedClock, 700, 40);
}
