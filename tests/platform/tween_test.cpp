/*
 * Runs property tweens against a plain object with a few numeric fields and checks the values,
 * completions and lifetimes that result. Time is fed by hand: advance takes an absolute time in
 * milliseconds, while tween lengths and delays are given in seconds. A tween counts from the time
 * of the latest advance before it was made, so the tests alternate between making tweens and
 * advancing. The tweener reads and writes its target through tweenGet and tweenSet, and a target
 * that refuses a property is simply not tweened on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/time/ManualClock.h"
#include "platform/tween/Tweener.h"

using namespace platform;

namespace {

// A target with four properties. Others, such as Volume, are refused, which lets a test ask for a
// property the target lacks.
struct FakeSprite : Tweenable {
    double x = 0, y = 0, scaleX = 1, scaleY = 1;

    // Returns false and leaves value untouched for a property this target does not have.
    bool tweenGet(TweenProperty property, double& value) const override {
        const double* field = fieldFor(property);
        if (field) {
            value = *field;
        }
        return field != nullptr;
    }
    void tweenSet(TweenProperty property, double value) override {
        // fieldFor is const so that tweenGet can share it. Casting that away is allowed here
        // because tweenSet runs on a sprite that is not itself const.
        if (double* field = const_cast<double*>(fieldFor(property))) {
            *field = value;
        }
    }

private:
    const double* fieldFor(TweenProperty property) const {
        switch (property) {
            case TweenProperty::X:
                return &x;
            case TweenProperty::Y:
                return &y;
            case TweenProperty::ScaleX:
                return &scaleX;
            case TweenProperty::ScaleY:
                return &scaleY;
            default:
                return nullptr;
        }
    }
};

// This has no exact double value, so adding it up frame by frame gathers rounding error.
constexpr double kFrameMs = 1000.0 / 60;

class TweenTest : public testing::Test {
protected:
    // Sets the tweener's time to 0 before a test makes its tweens, so their times can be read as
    // counted from 0.
    void SetUp() override { tweener.advance(0); }
    void advanceTo(double ms) { tweener.advance(ms); }
    // With linear easing the expected values follow directly from the elapsed share of the time.
    TweenOptions linear() {
        TweenOptions options;
        options.ease = Ease::Linear;
        return options;
    }

    Tweener tweener;
    // The fixture holds the sprite's lasting reference; the tweener does not keep it alive, so
    // resetting this pointer destroys the target.
    std::shared_ptr<FakeSprite> sprite = std::make_shared<FakeSprite>();
};

// An ease, a time, and the x expected then for a tween from 20 to 120 lasting one second.
struct ValueCase {
    Ease ease;
    double atMs;
    double expectedX;
};

class TweenValues : public TweenTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(TweenValues, FollowTheEaseBetweenStartAndEnd) {
    const ValueCase& c = GetParam();
    sprite->x = 20;
    TweenOptions options;
    options.ease = c.ease;
    // No start value is passed: the tween takes 20 from the sprite itself.
    tweener.to(sprite, 1, {{TweenProperty::X, 120}}, options);

    advanceTo(c.atMs);

    EXPECT_NEAR(sprite->x, c.expectedX, 1e-9);
}

// The value is 20 + 100 times the eased progress. Halfway, QuadOut gives 1 - 0.5 * 0.5 = 0.75 and
// so 95, while StrongIn gives 0.5 to the fifth power, 0.03125, and so 23.125. Past the end the
// value stays at 120.
INSTANTIATE_TEST_SUITE_P(
    AtTimes, TweenValues,
    testing::Values(ValueCase{Ease::Linear, 250, 45}, ValueCase{Ease::Linear, 500, 70},
                    ValueCase{Ease::QuadOut, 500, 95}, ValueCase{Ease::StrongIn, 500, 23.125},
                    ValueCase{Ease::QuadOut, 1000, 120}, ValueCase{Ease::QuadOut, 5000, 120}));

TEST_F(TweenTest, TweensSeveralPropertiesAndIgnoresOnesTheTargetLacks) {
    tweener.to(sprite, 1,
               {{TweenProperty::X, 100}, {TweenProperty::Volume, 1}, {TweenProperty::ScaleY, 3}},
               linear());
    advanceTo(500);
    EXPECT_DOUBLE_EQ(sprite->x, 50);
    // ScaleY starts at the sprite's own 1, not 0, so halfway to 3 is 2.
    EXPECT_DOUBLE_EQ(sprite->scaleY, 2);
}

TEST(TweenLifetime, AnUnfinishedTweenWhoseCompletionHoldsItsTargetGoesWithTheTweener) {
    std::weak_ptr<FakeSprite> watch;
    {
        // Declared first and so destroyed last, after the options and the local sprite pointer
        // have given up their references.
        Tweener tweener;
        auto sprite = std::make_shared<FakeSprite>();
        watch = sprite;
        TweenOptions options;
        // The callback copies the shared pointer and so owns the sprite. If the unfinished tween
        // outlived its tweener, this reference would keep the sprite alive and watch would not
        // expire.
        options.onComplete = [sprite] { sprite->x = 0; };
        tweener.to(sprite, 1, {{TweenProperty::X, 100}}, options);
    }
    EXPECT_TRUE(watch.expired());
}

TEST(TweenTiming, AtSixtyFramesASecondTweensEndOnTheirLastFrame) {
    // Sums of 1000/60 drift below the exact time for these starts and lengths.
    struct Case {
        double seconds;
        int startFrame;
        int frames;
    };
    // Half a second is 30 frames and one second is 60. An end time compared without tolerance
    // could be missed by a rounding error, and the tween would then take one frame more.
    for (const Case& c : {Case{0.5, 0, 30}, Case{0.5, 7, 30}, Case{1, 0, 60}}) {
        ManualClock clock;
        Tweener tweener;
        auto sprite = std::make_shared<FakeSprite>();
        auto frame = [&] {
            clock.advance(kFrameMs);
            tweener.advance(clock.nowMs());
        };
        tweener.advance(clock.nowMs());
        // Lets some frames pass first, so that the tween starts at a summed time that already
        // carries rounding error.
        for (int i = 0; i < c.startFrame; ++i) {
            frame();
        }
        int framesTaken = 0;
        TweenOptions options;
        // Compared exactly: the final value must be the one asked for, not one close to it.
        options.onComplete = [&] { EXPECT_EQ(sprite->x, 0.3); };
        auto tween = tweener.to(sprite, c.seconds, {{TweenProperty::X, 0.3}}, options);
        // The frame limit ends the loop even if the tween fails to finish, so the count below
        // reports the failure.
        while (!tween->finished() && framesTaken < 2 * c.frames) {
            frame();
            ++framesTaken;
        }
        EXPECT_EQ(framesTaken, c.frames) << c.seconds << " s from frame " << c.startFrame;
    }
}

TEST_F(TweenTest, DelayHoldsOffAndStartValuesAreReadWhenItEnds) {
    auto options = linear();
    options.delaySeconds = 0.5;
    auto tween = tweener.to(sprite, 1, {{TweenProperty::X, 100}}, options);

    advanceTo(400);
    EXPECT_EQ(tween->progress(), 0);
    sprite->x = 50;  // moved by someone else during the delay
    advanceTo(450);
    EXPECT_EQ(sprite->x, 50);

    // The delay ended at 500 and x was 50 then, so halfway through the remaining way to 100 it is
    // 75.
    advanceTo(1000);
    EXPECT_DOUBLE_EQ(tween->progress(), 0.5);
    EXPECT_DOUBLE_EQ(sprite->x, 75);
    advanceTo(1500);
    EXPECT_EQ(sprite->x, 100);
    EXPECT_EQ(tween->progress(), 1);
    EXPECT_TRUE(tween->finished());
}

TEST_F(TweenTest, NewerTweenTakesOnlyTheOverlappingProperty) {
    bool olderCompleted = false;
    auto options = linear();
    options.onComplete = [&] { olderCompleted = true; };
    tweener.to(sprite, 1, {{TweenProperty::X, 100}, {TweenProperty::Y, 100}}, options);
    advanceTo(500);
    // Takes over x at 50 and runs from 500 to 1500. The older tween keeps y and still ends at
    // 1000.
    tweener.to(sprite, 1, {{TweenProperty::X, 0}}, linear());

    advanceTo(1000);
    EXPECT_DOUBLE_EQ(sprite->x, 25);  // from 50 back towards 0, not the older tween's 100
    EXPECT_EQ(sprite->y, 100);
    EXPECT_TRUE(olderCompleted);  // it kept y, so it ran to its end
    advanceTo(1500);
    EXPECT_EQ(sprite->x, 0);
}

TEST_F(TweenTest, TweenLeftWithNoPropertiesIsDroppedWithoutCompleting) {
    bool olderCompleted = false;
    TweenOptions options;
    options.onComplete = [&] { olderCompleted = true; };
    auto older = tweener.to(sprite, 1, {{TweenProperty::X, 100}}, options);
    advanceTo(200);
    // Overwriting is on by default, so the older tween loses x, the one property it had.
    tweener.to(sprite, 1, {{TweenProperty::X, -100}});

    advanceTo(3000);

    // finished() also holds for a tween that was dropped, so it does not tell whether the
    // completion ran.
    EXPECT_TRUE(older->finished());
    EXPECT_FALSE(olderCompleted);
    EXPECT_EQ(sprite->x, -100);
}

TEST_F(TweenTest, DelayedTweenTakesOverOnlyOnceItStarts) {
    // Show now, hide later: the later tween must not cut the first one short.
    bool shown = false;
    TweenOptions show;
    // Records more than the call: shown stays false if the tween completes before x has reached
    // 100.
    show.onComplete = [&] { shown = sprite->x == 100; };
    tweener.to(sprite, 1, {{TweenProperty::X, 100}}, show);
    TweenOptions hide = linear();
    hide.delaySeconds = 2;
    tweener.to(sprite, 1, {{TweenProperty::X, 0}}, hide);

    advanceTo(1000);
    EXPECT_TRUE(shown);
    // The hiding tween starts at 2000 from the 100 left by the first one, so at 2500 it is halfway
    // back to 0.
    advanceTo(2500);
    EXPECT_DOUBLE_EQ(sprite->x, 50);
}

TEST_F(TweenTest, WithoutOverwriteOlderTweensKeepTheirProperties) {
    bool olderCompleted = false;
    TweenOptions options;
    options.onComplete = [&] { olderCompleted = true; };
    tweener.to(sprite, 1, {{TweenProperty::X, 100}}, options);
    TweenOptions sharing;
    sharing.overwrite = false;
    tweener.to(sprite, 2, {{TweenProperty::X, 100}}, sharing);

    advanceTo(1000);

    // Both tweens write x, so the check is on the completion: the older tween must keep its
    // property and reach its end at 1000.
    EXPECT_TRUE(olderCompleted);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndSparesOtherTargets) {
    auto other = std::make_shared<FakeSprite>();
    int completions = 0;
    TweenOptions options = linear();
    options.onComplete = [&] { ++completions; };
    tweener.to(sprite, 1, {{TweenProperty::X, 100}}, options);
    tweener.to(sprite, 1, {{TweenProperty::Y, 100}}, options);
    tweener.to(other, 1, {{TweenProperty::X, 100}}, options);
    advanceTo(500);

    // Takes a raw pointer, which serves to pick out the tweens of that target. Both of the
    // sprite's tweens go, the one on x and the one on y.
    tweener.killTweensOf(sprite.get());
    EXPECT_FALSE(tweener.isTweening(sprite.get()));
    EXPECT_TRUE(tweener.isTweening(other.get()));
    advanceTo(2000);

    EXPECT_EQ(sprite->x, 50);
    // The single completion is that of the other sprite, whose tween ran on to its end at 1000.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other->x, 100);
    EXPECT_FALSE(tweener.isTweening(other.get()));
}

TEST_F(TweenTest, KillAllStopsEverything) {
    auto other = std::make_shared<FakeSprite>();
    int completions = 0;
    TweenOptions options;
    options.onComplete = [&] { ++completions; };
    tweener.to(sprite, 1, {{TweenProperty::X, 100}}, options);
    tweener.to(other, 1, {{TweenProperty::X, 100}}, options);
    advanceTo(100);
    // Read back rather than worked out, because this tween uses the default ease.
    const double xWhenKilled = sprite->x;

    tweener.killAll();
    advanceTo(2000);

    EXPECT_FALSE(tweener.isTweening(sprite.get()));
    EXPECT_FALSE(tweener.isTweening(other.get()));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(sprite->x, xWhenKilled);
}

TEST_F(TweenTest, PauseKeepsTheRemainingTime) {
    auto tween = tweener.to(sprite, 1, {{TweenProperty::X, 100}}, linear());
    advanceTo(400);
    // At 400 the tween has used 400 of its 1000 ms, so 600 ms remain however long the pause lasts.
    tween->pause();
    EXPECT_TRUE(tween->paused());
    advanceTo(5000);
    EXPECT_DOUBLE_EQ(sprite->x, 40);
    // A paused tween still counts as tweening its target.
    EXPECT_TRUE(tweener.isTweening(sprite.get()));

    // Time runs again from the latest advance, at 5000: 300 ms later x is 70, and the end comes at
    // 5600.
    tween->resume();
    advanceTo(5300);
    EXPECT_DOUBLE_EQ(sprite->x, 70);
    advanceTo(5599);
    EXPECT_FALSE(tween->finished());
    advanceTo(5600);
    EXPECT_TRUE(tween->finished());
}

TEST_F(TweenTest, RestartReplaysTheDelayFromTheOriginalStart) {
    auto options = linear();
    options.delaySeconds = 0.2;
    auto tween = tweener.to(sprite, 1, {{TweenProperty::X, 100}}, options);
    // The delay took 200 ms, so 600 ms of the tween have passed.
    advanceTo(800);
    ASSERT_DOUBLE_EQ(sprite->x, 60);

    // From 800 the delay runs again until 1000 and the tween until 2000. It keeps its first start
    // value of 0, so at 1500 x is 50; reading x afresh would have given 80.
    EXPECT_TRUE(tween->restart());
    advanceTo(900);
    EXPECT_DOUBLE_EQ(sprite->x, 60);  // in the delay again
    EXPECT_EQ(tween->progress(), 0);
    advanceTo(1500);
    EXPECT_DOUBLE_EQ(sprite->x, 50);
    advanceTo(2000);
    EXPECT_EQ(sprite->x, 100);
    EXPECT_FALSE(tween->restart());  // finished tweens stay finished
}

// Scaling alone would move every point but the sprite's origin, so the tween has to shift x and y
// along with the scale to hold the given point.
TEST_F(TweenTest, ScaleAboutKeepsThePointFixed) {
    sprite->x = 10;
    sprite->y = 20;
    const Point fixed{60, 70};
    // The sprite's local point that sits on the fixed point.
    const double localX = (fixed.x - sprite->x) / sprite->scaleX;
    const double localY = (fixed.y - sprite->y) / sprite->scaleY;
    TweenOptions options;
    // BackOut overshoots its end value before settling, so the point must also hold while the
    // scale is beyond its target.
    options.ease = Ease::BackOut;
    options.scaleAbout = fixed;
    tweener.to(sprite, 1, {{TweenProperty::ScaleX, 2}, {TweenProperty::ScaleY, 3}}, options);

    // Checks position + scale * local against the fixed point partway as well as at the end.
    for (double ms : {100.0, 450.0, 800.0, 1000.0}) {
        advanceTo(ms);
        EXPECT_NEAR(sprite->x + sprite->scaleX * localX, fixed.x, 1e-9) << ms;
        EXPECT_NEAR(sprite->y + sprite->scaleY * localY, fixed.y, 1e-9) << ms;
    }
    EXPECT_EQ(sprite->scaleX, 2);
    // The local point is (50, 50), so the final position is 60 - 2 * 50 = -40 and, on the next
    // line, 70 - 3 * 50 = -80.
    EXPECT_DOUBLE_EQ(sprite->x, -40);
    EXPECT_DOUBLE_EQ(sprite->y, -80);
}

TEST_F(TweenTest, CompletionCallbackCanStartTheNextTween) {
    std::shared_ptr<Tween> next;
    TweenOptions options = linear();
    options.onComplete = [&] {
        EXPECT_EQ(sprite->x, 100);  // final values are set first
        // Made inside the advance to 1000, this tween counts from 1000, so at 1250 it is a quarter
        // of the way.
        next = tweener.to(sprite, 1, {{TweenProperty::Y, 100}}, linear());
    };
    tweener.to(sprite, 1, {{TweenProperty::X, 100}}, options);

    advanceTo(1000);
    // Shows that the callback ran, and ends the test if not, since next is dereferenced below.
    ASSERT_TRUE(next);
    EXPECT_EQ(sprite->y, 0);  // made during this advance, it waits for the next
    advanceTo(1250);
    EXPECT_DOUBLE_EQ(sprite->y, 25);
    advanceTo(2000);
    EXPECT_TRUE(next->finished());
}

TEST_F(TweenTest, CompletionCallbackCanKillTweensAheadOfItInTheSameAdvance) {
    auto other = std::make_shared<FakeSprite>();
    bool otherCompleted = false;
    TweenOptions killer;
    // Both tweens end at 500 and this one was made first, so its callback runs while the other is
    // still waiting its turn in the same advance. The kill must take effect at once.
    killer.onComplete = [&] { tweener.killAll(); };
    tweener.to(sprite, 0.5, {{TweenProperty::X, 100}}, killer);
    TweenOptions victim;
    victim.onComplete = [&] { otherCompleted = true; };
    tweener.to(other, 0.5, {{TweenProperty::X, 100}}, victim);

    advanceTo(500);

    EXPECT_FALSE(otherCompleted);
    EXPECT_FALSE(tweener.isTweening(other.get()));
}

TEST_F(TweenTest, DestroyedTargetDropsItsTweens) {
    bool completed = false;
    TweenOptions options;
    options.onComplete = [&] { completed = true; };
    // The returned handles are kept so that both tweens can still be asked about their state once
    // the target is gone.
    const auto running = tweener.to(sprite, 1, {{TweenProperty::X, 100}}, options);
    TweenOptions delayedOptions;
    delayedOptions.delaySeconds = 5;
    const auto delayed = tweener.to(sprite, 1, {{TweenProperty::Y, 100}}, delayedOptions);
    advanceTo(100);

    // Drops the last reference to the sprite while one tween is running and the other is still in
    // its delay.
    sprite.reset();
    // Ended with it, not at the next advance.
    EXPECT_TRUE(running->finished());
    EXPECT_TRUE(delayed->finished());
    advanceTo(2000);

    EXPECT_FALSE(completed);
    // A new target, perhaps at the same address, starts with no tweens.
    sprite = std::make_shared<FakeSprite>();
    EXPECT_FALSE(tweener.isTweening(sprite.get()));
}

TEST_F(TweenTest, TweenMadeAfterAnAdvanceFirstMovesOnTheNext) {
    advanceTo(kFrameMs);
    tweener.to(sprite, 1, {{TweenProperty::X, 100}}, linear());
    // Advancing to the same time again adds no elapsed time, so the tween stays at its start
    // value.
    advanceTo(kFrameMs);
    EXPECT_EQ(sprite->x, 0);
    advanceTo(2 * kFrameMs);
    // Exactly one frame has elapsed, about 16.67 of 1000 ms, so x is about 1.67.
    EXPECT_NEAR(sprite->x, 100 * kFrameMs / 1000, 1e-9);
}

TEST_F(TweenTest, TweenWithoutPropertiesIsADelayedCall) {
    bool called = false;
    TweenOptions options;
    options.onComplete = [&] { called = true; };
    tweener.to(sprite, 0, {}, options);
    options.delaySeconds = 1;
    // Both calls share one callback and one flag, so the flag is cleared between the two advances
    // to tell them apart.
    tweener.to(sprite, 0, {}, options);
    EXPECT_TRUE(tweener.isTweening(sprite.get()));

    // A tween of zero length does not complete inside to(); its callback waits for an advance.
    advanceTo(999);
    EXPECT_TRUE(called);  // the undelayed one
    called = false;
    advanceTo(1000);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, NoTargetGivesNoTween) {
    // The result is null rather than an already finished tween, so a caller that may pass no
    // target must check before using it.
    EXPECT_EQ(tweener.to(nullptr, 1, {{TweenProperty::X, 1}}), nullptr);
}

}  // namespace
