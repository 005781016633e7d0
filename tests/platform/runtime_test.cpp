#include "platform/app/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/display/DrawnArt.h"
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
    root->addEventListener(Event::ENTER_FRAME, [&](Event&) {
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
