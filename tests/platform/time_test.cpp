/*
 * Drives timers with a hand-moved clock and checks which ticks fire, in what order and at what
 * time. In the timer tests a step first advances the clock and then has the manager fire what has
 * come due, so one long step can hold many ticks. Callbacks append to a shared list of ticks,
 * stamped with the manager's time, which during a callback is the moment that tick was due, not
 * the clock's later reading. Two further tests cover the clocks themselves.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/time/ManualClock.h"
#include "platform/time/SystemClock.h"
#include "platform/time/Timer.h"
#include "platform/time/TimerManager.h"

using namespace platform;

namespace {

TEST(ManualClock, UnixTimeMovesWithAdvance) {
    ManualClock clock;
    EXPECT_EQ(clock.nowMs(), 0);
    // Set while nowMs is 0, this moves the wall time alone; the advance then moves both, giving
    // 1700000000.25 + 1.5 = 1700000001.75.
    clock.setUnixTime(1700000000.25);
    clock.advance(1500);
    EXPECT_EQ(clock.nowMs(), 1500);
    EXPECT_DOUBLE_EQ(clock.unixTime(), 1700000001.75);
    clock.advance(-200);  // time never runs backwards
    EXPECT_EQ(clock.nowMs(), 1500);
}

TEST(SystemClock, IsMonotonicAndOnTheWallClock) {
    SystemClock clock;
    const double first = clock.nowMs();
    const double second = clock.nowMs();
    EXPECT_GE(first, 0);
    EXPECT_GE(second, first);
    // std::time gives whole seconds, so the two readings can differ by almost a second even when
    // taken together; the tolerance of 2 allows for that.
    EXPECT_NEAR(clock.unixTime(), static_cast<double>(std::time(nullptr)), 2);
}

struct Tick {
    std::string name;
    double atMs;
    // Compares the times exactly, which works because the expected times are whole milliseconds.
    bool operator==(const Tick&) const = default;
};

// Lets a failed comparison print ticks in readable form, such as fast@30.
std::ostream& operator<<(std::ostream& out, const Tick& tick) {
    return out << tick.name << "@" << tick.atMs;
}

class TimerTest : public testing::Test {
protected:
    // Records each tick with the manager's time as the callback saw it.
    void record(Timer& timer, const std::string& name) {
        // The name is copied into the callback, since the argument is often a temporary that is
        // gone before the first tick.
        timer.onTick([this, name] { ticks.push_back({name, manager.nowMs()}); });
    }
    // Takes an absolute time, not a length. The clock must move before fireDue, which is handed
    // the new reading as its limit.
    void stepTo(double ms) {
        clock.advance(ms - clock.nowMs());
        manager.fireDue(clock.nowMs());
    }

    // Declared ahead of the manager because members are initialised in declaration order and the
    // manager is built from this clock.
    ManualClock clock;
    TimerManager manager{clock};
    std::vector<Tick> ticks;
};

TEST_F(TimerTest, OneLongStepCatchesUpInTimeOrderWithTiesInStartOrder) {
    // Made in one order, started in the other: ties follow the start.
    auto slow = manager.create(50);
    auto fast = manager.create(30);
    record(*slow, "slow");
    record(*fast, "fast");
    fast->start();
    slow->start();

    // At 150 both timers are due, fast for the fifth time and slow for the third; fast goes first
    // because it was started first.
    stepTo(150);

    const std::vector<Tick> expected = {{"fast", 30},  {"slow", 50},  {"fast", 60},  {"fast", 90},
                                        {"slow", 100}, {"fast", 120}, {"fast", 150}, {"slow", 150}};
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(fast->currentCount(), 5);
    EXPECT_EQ(manager.nowMs(), 150);  // back on the clock outside callbacks
}

TEST_F(TimerTest, StartCountsFromTheClockOutsideCallbacks) {
    clock.advance(100);
    auto timer = manager.create(40);
    timer->start();
    // The clock stood at 100 when the timer started, so the first tick is due at 100 + 40.
    EXPECT_EQ(manager.nextDueMs(), 140);
}

TEST_F(TimerTest, StoppedTimerDoesNotFireAndResetClearsTheCount) {
    auto timer = manager.create(10);
    record(*timer, "t");
    EXPECT_FALSE(timer->running());
    stepTo(50);
    EXPECT_TRUE(ticks.empty());

    timer->start();
    EXPECT_TRUE(timer->running());
    // Started at 50, the timer ticks at 60 and 70; the next tick would come at 80.
    stepTo(75);
    EXPECT_EQ(timer->currentCount(), 2);
    timer->stop();
    EXPECT_FALSE(timer->running());
    stepTo(200);
    EXPECT_EQ(timer->currentCount(), 2);

    timer->start();  // resumes counting
    // The time spent stopped is not made up: restarted at 200, the timer ticks once at 210 and its
    // count goes from 2 to 3.
    stepTo(210);
    EXPECT_EQ(timer->currentCount(), 3);
    timer->reset();
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->currentCount(), 0);
    stepTo(300);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerTest, RepeatCountStopsAndCompletesAfterTheLastTick) {
    auto timer = manager.create(10, 3);
    record(*timer, "tick");
    timer->onComplete([this] { ticks.push_back({"complete", manager.nowMs()}); });
    timer->start();

    // The step goes well past the third tick, so a timer that ignored its repeat count would show
    // up as extra entries after 30.
    stepTo(100);

    const std::vector<Tick> expected = {{"tick", 10}, {"tick", 20}, {"tick", 30}, {"complete", 30}};
    EXPECT_EQ(ticks, expected);
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->currentCount(), 3);

    timer->start();  // a completed timer counts again from zero
    // Restarted at 100, it ticks at 110, 120 and 130.
    stepTo(130);
    EXPECT_EQ(timer->currentCount(), 3);
    EXPECT_EQ(ticks.back(), (Tick{"complete", 130}));
}

// One case for a timer of 100 ms started at 0: when its delay changes, the new delay, and when the
// next tick should then be due.
struct DelayChange {
    double atMs;
    double newDelayMs;
    double nextDueMs;
};

class TimerDelayChange : public TimerTest, public testing::WithParamInterface<DelayChange> {};

TEST_P(TimerDelayChange, NextTickIsLastTickPlusNewDelayOrNow) {
    const DelayChange& change = GetParam();
    auto timer = manager.create(100);
    record(*timer, "t");
    timer->start();
    stepTo(change.atMs);

    // No tick has happened yet, so the new delay counts from the start at 0. Changing to 20 at
    // time 30 gives 20, which has passed, so the tick is due at 30.
    timer->setDelay(change.newDelayMs);

    EXPECT_EQ(timer->delay(), change.newDelayMs);
    EXPECT_EQ(manager.nextDueMs(), change.nextDueMs);
    stepTo(change.nextDueMs);
    // Stops the test here if the count is wrong, since the next line indexes the list.
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].atMs, change.nextDueMs);
    // From then on the new period holds.
    EXPECT_EQ(manager.nextDueMs(), change.nextDueMs + change.newDelayMs);
}

INSTANTIATE_TEST_SUITE_P(WhileRunning, TimerDelayChange,
                         testing::Values(DelayChange{30, 50, 50},      // shorter, still ahead
                                         DelayChange{30, 20, 30},      // shorter, already passed
                                         DelayChange{30, 250, 250}));  // longer

TEST_F(TimerTest, TimerDestroyedByAnotherTickNeverFires) {
    auto first = manager.create(10, 1);
    auto doomed = manager.create(10);
    record(*doomed, "doomed");
    // This resets the pointer and so lets go of the timer, unlike timer->reset(), which stops it
    // and clears its count. Both timers are due at 10, and first was started earlier.
    first->onTick([&doomed] { doomed.reset(); });
    first->start();
    doomed->start();

    stepTo(100);

    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(manager.nextDueMs(), std::nullopt);
}

TEST_F(TimerTest, TimerDroppingItselfInItsTickStopsCatchingUp) {
    auto timer = manager.create(10);
    int count = 0;
    timer->onTick([&timer, &count] {
        ++count;
        timer.reset();
    });
    timer->start();

    // Ten periods fit in this step, so a timer that survived its own callback would count to 10.
    stepTo(100);

    EXPECT_EQ(count, 1);
}

TEST_F(TimerTest, TimerStartedInATickRunsFromThatTickWithinTheSameStep) {
    auto later = manager.create(40, 1);
    record(*later, "later");
    auto first = manager.create(30, 1);
    // Starts from the tick's time of 30, so later is due at 70. Counted from the clock, already at
    // 100, it would be due at 140 and miss this step.
    first->onTick([&later] { later->start(); });
    first->start();

    stepTo(100);

    const std::vector<Tick> expected = {{"later", 70}};
    EXPECT_EQ(ticks, expected);
}

TEST_F(TimerTest, ZeroDelayIsRunAsTheShortestPeriodSoCatchingUpEnds) {
    auto timer = manager.create(0);
    timer->start();
    stepTo(10);
    // Ten ticks in 10 ms show a shortest period of 1 ms; with a period of zero the due time would
    // never move past the step's end.
    EXPECT_EQ(timer->currentCount(), 10);
}

TEST_F(TimerTest, NextDueDrivesAHeadlessLoopThroughTheSameTicks) {
    EXPECT_EQ(manager.nextDueMs(), std::nullopt);
    auto slow = manager.create(50);
    auto fast = manager.create(30, 4);
    record(*slow, "slow");
    record(*fast, "fast");
    slow->start();
    fast->start();
    EXPECT_EQ(manager.nextDueMs(), 30);

    // The slow timer repeats without limit, so the loop ends through the break, when the next due
    // time is 200.
    while (auto due = manager.nextDueMs()) {
        if (*due > 150) {
            break;
        }
        stepTo(*due);
    }

    const std::vector<Tick> expected = {{"fast", 30},  {"slow", 50},  {"fast", 60}, {"fast", 90},
                                        {"slow", 100}, {"fast", 120}, {"slow", 150}};
    EXPECT_EQ(ticks, expected);
    slow->stop();
    // The fast timer used up its four ticks at 120, so stopping the slow one leaves nothing due.
    EXPECT_EQ(manager.nextDueMs(), std::nullopt);
}

}  // namespace
