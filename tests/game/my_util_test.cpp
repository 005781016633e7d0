/*
 * Checks the static helpers of MyUtil: random integers, clock stamps, time and number texts,
 * integer parsing, geometry, animated scaling and making library clips by name. The helpers take
 * no runtime argument, so a test that needs a clock, random source, stage or library builds a
 * GlobalTestRuntime first and sets that up before the call. Tables of cases feed the parameterised
 * suites. The scaling tests build a box, start the animation, move time on by hand and then
 * measure the box.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>

#include "common/MyUtil.h"
#include "platform/display/Clip.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "support/GlobalTestRuntime.h"

namespace {

using platform::Point;

// A 40 x 20 box at (100, 50) on the stage's root clip, or off stage; registered at its top left
// corner, or at its centre.
std::shared_ptr<platform::Shape> box(platform::Runtime& runtime, bool onStage,
                                     bool centred = false) {
    // With centred the rectangle runs from -20 to 20 and from -10 to 10 about the registration
    // point, so the position (100, 50) is its middle. Otherwise it runs from 0 to 40 and 0 to 20,
    // and its middle lies at (120, 60).
    auto art = std::make_shared<platform::DrawnArt>();
    art->rect({centred ? -20.0 : 0.0, centred ? -10.0 : 0.0, 40, 20}, 0xFF00FF00);
    auto shape = std::make_shared<platform::Shape>(art);
    shape->setPosition(100, 50);
    if (onStage) {
        // A fresh root replaces the one the stage had, so a second box on stage would take the
        // place of the first.
        runtime.stage().setRoot(std::make_shared<platform::Clip>());
        runtime.stage().root()->addChild(shape);
    }
    return shape;
}

// The box's centre on screen.
Point centreOnStage(const platform::DisplayObject& object) {
    // The unscaled box covers 100 to 140 by 50 to 70, which gives (120, 60).
    const platform::Rect r = object.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(MyUtilRandom, EqualEndsGiveThatValueWithoutADraw) {
    GlobalTestRuntime t;
    platform::Random& random = t.runtime().random();
    random.reseed(11);
    EXPECT_EQ(MyUtil::getRandom(7, 7), 7);
    // This is the first number after the seed only if getRandom(7, 7) drew nothing. A draw there
    // would make it the second number of the sequence, and the comparison with a freshly reseeded
    // source would fail.
    const double next = random.next();
    random.reseed(11);
    EXPECT_EQ(random.next(), next);
}

// The shares of a case add up to 1, and a drawn value that has no entry fails the test.
struct RandomCase {
    int min;
    int max;
    std::map<int, double> shares;  // value -> expected share of the draws
};

class MyUtilRandomShares : public testing::TestWithParam<RandomCase> {};

// The shares are those of rounding an even draw over the range: for 3 to 5, the value 3 gets only
// 3 to 3.5, a quarter of the width, while 4 gets 3.5 to 4.5, a half.
TEST_P(MyUtilRandomShares, EndValuesComeHalfAsOften) {
    GlobalTestRuntime t;
    const RandomCase& c = GetParam();
    // With this many draws the standard deviation of a share is at most about 0.0011, so the
    // tolerance of 0.006 is over five times that and chance failures are very rare.
    constexpr int kDraws = 200000;
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[MyUtil::getRandom(c.min, c.max)];
    for (const auto& [value, count] : seen) {
        ASSERT_TRUE(c.shares.contains(value)) << "drew " << value;
    }
    // Indexing seen adds a zero for a value that was never drawn, so a missing value fails here
    // instead of being skipped.
    for (const auto& [value, share] : c.shares) {
        EXPECT_NEAR(static_cast<double>(seen[value]) / kDraws, share, 0.006) << "value " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, MyUtilRandomShares,
    testing::Values(RandomCase{3, 5, {{3, 0.25}, {4, 0.5}, {5, 0.25}}},
                    RandomCase{0, 1, {{0, 0.5}, {1, 0.5}}},
                    RandomCase{-2, 1, {{-2, 1.0 / 6}, {-1, 1.0 / 3}, {0, 1.0 / 3}, {1, 1.0 / 6}}}),
    [](const auto& testCase) {
        // Test names may not hold a minus sign, so the range -2 to 1 becomes FromMinus2To1.
        const auto bound = [](int v) {
            return (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v);
        };
        return "From" + bound(testCase.param.min) + "To" + bound(testCase.param.max);
    });

TEST(MyUtilTime, TimestampIsTheClockInSecondsWithMilliseconds) {
    GlobalTestRuntime t;
    t.runtime().manualClock()->setUnixTime(1700000000.123456);
    EXPECT_DOUBLE_EQ(MyUtil::getTimestamp(), 1700000000.123);
    // The manual clock moves in milliseconds while the stamp is in seconds, so 2500 adds 2.5. The
    // digits below a millisecond are gone from both results.
    t.runtime().manualClock()->advance(2500);
    EXPECT_DOUBLE_EQ(MyUtil::getTimestamp(), 1700000002.623);
}

struct FormattedTimeCase {
    double seconds;
    bool showDays;
    const char* text;
};

class MyUtilFormattedTime : public testing::TestWithParam<FormattedTimeCase> {};

TEST_P(MyUtilFormattedTime, Text) {
    EXPECT_EQ(MyUtil::getFormattedTime(GetParam().seconds, GetParam().showDays), GetParam().text);
}

// 90061 seconds are one day, one hour, one minute and one second. Without the days field whole
// days are dropped, not added to the hours, so 25 hours read 01:00:00. Fractions are cut, and a
// day count over 99 keeps all its digits.
INSTANTIATE_TEST_SUITE_P(Cases, MyUtilFormattedTime,
                         testing::Values(FormattedTimeCase{3725, false, "01:02:05"},
                                         FormattedTimeCase{90061, true, "01:01:01:01"},
                                         FormattedTimeCase{25 * 3600, false, "01:00:00"},
                                         FormattedTimeCase{25 * 3600, true, "01:01:00:00"},
                                         FormattedTimeCase{59.999, false, "00:00:59"},
                                         FormattedTimeCase{0, false, "00:00:00"},
                                         FormattedTimeCase{100 * 86400 + 1, true, "100:00:00:01"}));

// The default width is two places; a longer number such as 123 is never shortened.
TEST(MyUtilText, LeadingZerosFillUpToThePlacesOnly) {
    EXPECT_EQ(MyUtil::addLeadingZero(5), "05");
    EXPECT_EQ(MyUtil::addLeadingZero(5, 3), "005");
    EXPECT_EQ(MyUtil::addLeadingZero(0), "00");
    EXPECT_EQ(MyUtil::addLeadingZero(123), "123");
}

struct LeadingIntegerCase {
    const char* text;
    int value;
};

class MyUtilLeadingInteger : public testing::TestWithParam<LeadingIntegerCase> {};

TEST_P(MyUtilLeadingInteger, Value) {
    EXPECT_EQ(MyUtil::parseLeadingInteger(GetParam().text), GetParam().value);
}

// Leading blanks are skipped and a sign counts only directly before a digit, so "- 4" gives 0.
// Reading stops at the first other character, and a number outside the int range is held at the
// nearer limit.
INSTANTIATE_TEST_SUITE_P(Texts, MyUtilLeadingInteger,
                         testing::Values(LeadingIntegerCase{"42", 42},
                                         LeadingIntegerCase{" \t7x3", 7},
                                         LeadingIntegerCase{"-3", -3}, LeadingIntegerCase{"+5", 5},
                                         LeadingIntegerCase{"abc", 0}, LeadingIntegerCase{"", 0},
                                         LeadingIntegerCase{"- 4", 0},
                                         LeadingIntegerCase{"99999999999", INT_MAX},
                                         LeadingIntegerCase{"-99999999999", INT_MIN}));

struct AngleCase {
    Point to;
    double degrees;
};

class MyUtilAngle : public testing::TestWithParam<AngleCase> {};

// Screen y grows downwards, so from (10, 10) the point (10, 20) lies below and gives 90, while
// (10, 0) lies above and gives -90.
TEST_P(MyUtilAngle, PositiveTurnsClockwiseOnScreen) {
    EXPECT_NEAR(MyUtil::getAngle({10, 10}, GetParam().to), GetParam().degrees, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Directions, MyUtilAngle,
                         testing::Values(AngleCase{{20, 10}, 0}, AngleCase{{10, 20}, 90},
                                         AngleCase{{10, 0}, -90}, AngleCase{{0, 10}, 180},
                                         AngleCase{{20, 20}, 45}));

// The cut comes before the sum: for (1.5, -1.5) the root is taken of 2 + 2, giving 2, where the
// uncut squares would give about 2.12.
TEST(MyUtilGeometry, DistanceCutsEachSquareToAWholeNumber) {
    EXPECT_DOUBLE_EQ(MyUtil::lineDistance({0, 0}, {3, 4}), 5);
    EXPECT_DOUBLE_EQ(MyUtil::lineDistance({3, 4}, {0, 0}), 5);
    // 1.5 squared is 2.25, cut to 2 on each axis.
    EXPECT_DOUBLE_EQ(MyUtil::lineDistance({0, 0}, {1.5, -1.5}), 2);
}

TEST(MyUtilGeometry, CenterOfTheBoxOrHalfItsSize) {
    GlobalTestRuntime t;
    auto shape = box(t.runtime(), false);
    const auto centre = MyUtil::getCenter(shape.get());
    ASSERT_TRUE(centre);
    EXPECT_DOUBLE_EQ(centre->x, 120);
    EXPECT_DOUBLE_EQ(centre->y, 60);
    // With the second argument true the position is left out, so the answer is half of 40 by 20
    // and not a point on the parent.
    const auto half = MyUtil::getCenter(shape.get(), true);
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ(half->x, 20);
    EXPECT_DOUBLE_EQ(half->y, 10);
    EXPECT_FALSE(MyUtil::getCenter(nullptr));

    // This box has the same position and size but another registration point, so adding half the
    // size to the position would wrongly give (120, 60).
    auto centred = box(t.runtime(), false, true);
    const auto middle = MyUtil::getCenter(centred.get());
    ASSERT_TRUE(middle);
    EXPECT_DOUBLE_EQ(middle->x, 100);
    EXPECT_DOUBLE_EQ(middle->y, 50);
}

TEST(MyUtilScale, GrowsLinearlyAboutTheBoxCentreAndThenCallsBack) {
    GlobalTestRuntime t;
    auto shape = box(t.runtime(), true);
    int finished = 0;
    MyUtil::scaleAnimatedFromCenter(shape, 1.0, 3, 2, std::nullopt, std::nullopt,
                                    [&] { ++finished; });
    // The duration is in seconds and the clock in milliseconds, so this is half way: 1 to 3 passes
    // 2 and 1 to 2 passes 1.5.
    t.runtime().advanceManual(500);
    EXPECT_NEAR(shape->scaleX(), 2, 0.05);  // linear: half way at half the time
    EXPECT_NEAR(shape->scaleY(), 1.5, 0.05);
    EXPECT_EQ(finished, 0);
    // In all 1100 ms have passed, beyond the end, so the final scales can be compared exactly.
    t.runtime().advanceManual(600);
    EXPECT_DOUBLE_EQ(shape->scaleX(), 3);
    EXPECT_DOUBLE_EQ(shape->scaleY(), 2);
    EXPECT_EQ(finished, 1);
    // At scale 3 by 2 the box covers 60 to 180 by 40 to 80. Its position had to move for the
    // centre to stay.
    const Point centre = centreOnStage(*shape);
    EXPECT_NEAR(centre.x, 120, 1e-9);
    EXPECT_NEAR(centre.y, 60, 1e-9);
}

TEST(MyUtilScale, ArtRegisteredAtItsCentreGrowsAboutItsCentre) {
    GlobalTestRuntime t;
    auto shape = box(t.runtime(), true, true);
    MyUtil::scaleAnimatedFromCenter(shape, 0.15, 1.1, 1.1);
    t.runtime().advanceManual(500);
    EXPECT_DOUBLE_EQ(shape->scaleX(), 1.1);
    const Point centre = centreOnStage(*shape);
    EXPECT_NEAR(centre.x, 100, 1e-9);
    EXPECT_NEAR(centre.y, 50, 1e-9);
}

TEST(MyUtilScale, HoldsAGivenPointWithTheGivenEase) {
    GlobalTestRuntime t;
    auto shape = box(t.runtime(), true);
    // The held point is the box's own registration point, so x and y must end where they began.
    // Half way, quadratic ease-out has covered 1 - 0.5 * 0.5 = 0.75 of the change from 1 to 2.
    MyUtil::scaleAnimatedFromCenter(shape, 1.0, 2, 2, platform::Ease::QuadOut, Point{100, 50});
    t.runtime().advanceManual(500);
    EXPECT_NEAR(shape->scaleX(), 1.75, 0.05);  // quadratic ease-out: 3/4 of the way
    t.runtime().advanceManual(600);
    EXPECT_NEAR(shape->x(), 100, 1e-9);
    EXPECT_NEAR(shape->y(), 50, 1e-9);
    EXPECT_DOUBLE_EQ(shape->width(), 80);
}

TEST(MyUtilScale, AnObjectOffStageIsLeftAloneAndNeverCallsBack) {
    GlobalTestRuntime t;
    auto shape = box(t.runtime(), false);
    // The stage gets a root but the box is not added to it, so the box being off stage is what
    // stops the animation.
    t.runtime().stage().setRoot(std::make_shared<platform::Clip>());
    int finished = 0;
    MyUtil::scaleAnimatedFromCenter(shape, 0.2, 2, 2, std::nullopt, std::nullopt,
                                    [&] { ++finished; });
    MyUtil::scaleAnimatedFromCenter(nullptr, 0.2, 2, 2, std::nullopt, std::nullopt,
                                    [&] { ++finished; });
    // This is five times the duration, long enough for a late callback to show.
    t.runtime().advanceManual(1000);
    EXPECT_EQ(finished, 0);
    EXPECT_DOUBLE_EQ(shape->scaleX(), 1);
    EXPECT_FALSE(t.runtime().tweens().isTweening(shape.get()));
}

TEST(MyUtilLibrary, CreatesInstancesOfLibraryClassesByName) {
    GlobalTestRuntime t;
    auto definition = std::make_shared<platform::ClipDefinition>();
    definition->className = "Coin";
    definition->pageCount = 8;
    // The definition has to be in the library before the lookup by name; an unknown name gives a
    // null pointer.
    t.runtime().library().defineClip(definition);
    auto coin = std::dynamic_pointer_cast<platform::Clip>(MyUtil::createInstance("Coin"));
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->className(), "Coin");
    EXPECT_EQ(coin->totalPages(), 8);
    EXPECT_EQ(MyUtil::createInstance("NoSuchClass"), nullptr);
}

}  // namespace
