/*
 * Checks what one call of the game's frame handler does to a run on a real stage. The fixture
 * starts a run and lets one frame pass; a test then sets speed, powers, score or hero height in
 * the shared singletons, puts items both in a game list and on the root clip, and calls play().
 * Results are read back from the same lists, counters and clips. The handler moves the world
 * before it tests for touches, so items start one step to the right of where they should meet the
 * hero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/ZPGameEvents.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPStageItem.h"
#include "game/ZPThemeManager.h"
#include "platform/content/ContentLoader.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "support/RunStage.h"
#include "widgets/ZPBmpFontTextField.h"

namespace {

using Item = std::shared_ptr<ZPStageItem>;
using ItemList = ZPGameVars::ItemList;

// The real stage in the middle of a run: the hero where the stage puts it (150, 160) with its
// hit box at (129, 156) to (177, 171) on stage, the world at speed 1 with no ramp, no power on.
class FrameLoop : public testing::Test {
protected:
    // EXPECT is used because a gtest ASSERT returns from its function, which does not compile in a
    // constructor.
    FrameLoop() {
        EXPECT_TRUE(stage.ready());
        global().playerIsPlaying = true;
        hero = stage.child<platform::Clip>("hero");
        stage.frames(1);
    }

    static ZPGlobal& global() { return ZPGlobal::getInstance(); }
    static ZPGameVars& vars() { return ZPGameVars::getInstance(); }
    static ZPGamePowers& powers() { return ZPGamePowers::getInstance(); }

    // A w x h item with its top left corner at (x, y), last in its list and on the root clip.
    static Item item(ItemList& list, double x, double y, double w = 40, double h = 40) {
        // The item must be in both places: the handler walks the list, while the clip gives it its
        // place on stage. The returned pointer keeps the item alive after the handler drops it, so
        // tests can still ask about it.
        auto art = std::make_shared<platform::DrawnArt>();
        art->rect({0, 0, w, h}, 0xFF336699);
        auto made = std::make_shared<ZPStageItem>();
        made->addChild(std::make_shared<platform::Shape>(art));
        made->setPosition(x, y);
        ZPGameUtils::thisTimeline()->addChild(made);
        list.push_back(made);
        return made;
    }
    static bool onStage(const Item& i) { return i->parent() == ZPGameUtils::thisTimeline().get(); }
    static bool listed(const ItemList& list, const Item& i) {
        return std::find(list.begin(), list.end(), i) != list.end();
    }
    // The world at this speed, which the ramp leaves alone.
    static void worldSpeed(double speed) {
        // The ramp adds speed only until the limit is passed, and any positive speed is already
        // past 0.
        vars().speed = speed;
        vars().speed_limit = 0;
    }

    // Frames of the loop as a run sees them: the loop, then a frame's time for the tweens.
    void play(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The order matters: the handler starts the hero's tween and only the time after it
            // moves the hero, so a change of height shows after stage.frames and not after FRAME
            // alone.
            ZPGameEvents::FRAME();
            stage.frames(1);
        }
    }
    void loadSounds() { stage.loadSounds(); }
    int coinSounds() {
        // Taking the recordings also empties them, so each call counts only the sounds since the
        // last one.
        const auto played = stage.runtime().sound().takeRecordedPlaybacks();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [](const auto& p) { return p.name == "snd_coin"; }));
    }
    std::string shownScore() {
        const auto field = stage.child<ZPBmpFontTextField>("txt_score");
        // A missing label reads as an empty text, which fails the comparison instead of crashing
        // the test.
        return field ? field->text() : "";
    }

    // Declared before hero, so the hero pointer is released before the stage is torn down.
    RunStage stage;
    std::shared_ptr<platform::Clip> hero;
};

// The last values show where the climb settles; the running minimums show that no frame on the way
// overshot 90 or -10, which the last values alone would hide.
TEST_F(FrameLoop, HoldingClimbsToTheTopAndStaysThereTiltedTenDegreesUp) {
    vars().mouse_down = true;
    double highest = hero->y();
    double mostTilted = 0;
    for (int i = 0; i < 200; ++i) {
        play();
        highest = std::min(highest, hero->y());
        mostTilted = std::min(mostTilted, hero->rotation());
    }
    EXPECT_NEAR(hero->y(), 90, 1e-3);
    EXPECT_NEAR(hero->rotation(), -10, 1e-3);
    EXPECT_GE(highest, 90);
    EXPECT_GE(mostTilted, -10);
}

struct CourseCase {
    bool holding;
    double speed;
    // 10 x (2p - p^2) with p the frame's share of a course of 0.4 / speed seconds, at most 1.
    double move;
};

class FrameHeroCourse : public FrameLoop, public testing::WithParamInterface<CourseCase> {};

// Stage y grows downwards, so holding gives a negative move and a negative, upward tilt. The hero
// is measured from where it stood, since the fixture's own frame has already passed.
TEST_P(FrameHeroCourse, OneFrameEasesTheHeroAlongItsCourseFasterAtHigherSpeed) {
    const CourseCase& c = GetParam();
    worldSpeed(c.speed);
    vars().mouse_down = c.holding;
    const double y = hero->y();
    play();
    const double direction = c.holding ? -1 : 1;
    EXPECT_NEAR(hero->y() - y, direction * c.move, 1e-6);
    // The tilt's course is 3 degrees to the height's 10 pixels.
    EXPECT_NEAR(hero->rotation(), direction * c.move * 0.3, 1e-6);
}

// A frame is 1/60 s. At speed 1 the course takes 0.4 s, so p = 1/24 and the move is 10 x (2/24 -
// 1/576) = 0.8159722. At speed 5 it takes 0.08 s, so p = 0.2083333 and the move is 3.7326389. At
// speed 30 the course is shorter than a frame, p stops at 1 and the whole 10 pixels are covered.
INSTANTIATE_TEST_SUITE_P(Speeds, FrameHeroCourse,
                         testing::Values(CourseCase{false, 1, 0.8159722},
                                         CourseCase{true, 1, 0.8159722},
                                         CourseCase{false, 5, 3.7326389},
                                         CourseCase{true, 30, 10}));

// At speed 30 the hero sinks 10 pixels a frame, so from 600 it needs about three frames to get
// below 620 and one more for the handler to notice. Twenty frames leave ample room, and the loop
// stops as soon as the run ends.
TEST_F(FrameLoop, SinkingHasNoBoundUntilTheFall) {
    worldSpeed(30);
    hero->setY(600);
    for (int i = 0; i < 20 && global().playerIsPlaying; ++i) play();
    EXPECT_GT(hero->y(), 620);
    EXPECT_FALSE(global().playerIsPlaying);
}

// The step is 0.05 a frame: 80 frames take the speed from 1 to about 5.00. Rounding leaves that
// sum not yet past the limit, so frame 81 adds one more step to 5.05, and from then on the speed
// stands still.
TEST_F(FrameLoop, SpeedRampPassesTheLimitOnceByOneStep) {
    vars().speed = 1;
    vars().speed_limit = 5;
    vars().mouse_down = true;
    play(80);
    EXPECT_LT(vars().speed, 5.04);
    play();
    EXPECT_NEAR(vars().speed, 5.05, 1e-9);
    play(40);
    EXPECT_NEAR(vars().speed, 5.05, 1e-9);
}

// One enemy near an edge, 40 x 40, with its position before the frame and the counters expected
// after it.
struct LeaveCase {
    const char* name;
    int kind;
    double x, y;
    // For the first kind this adds to the world's speed to the left; for the second it is the
    // climb in pixels a frame.
    int zpSpeed;
    bool leaves;
    int avoided1, avoided2, points;
};

class FrameEnemyLeaving : public FrameLoop, public testing::WithParamInterface<LeaveCase> {};

// A bullet is aimed at the enemy but lies far away from it at (300, 600), so only the enemy's
// leaving can part the two. If the bullet kept its target, it would go on chasing an item that is
// no longer on stage.
TEST_P(FrameEnemyLeaving, OnlyTheSecondKindScoresForLeavingAndBothReleaseTheirBullet) {
    const LeaveCase& c = GetParam();
    ItemList& list = c.kind == 1 ? vars().listItemsEnemy1 : vars().listItemsEnemy2;
    const Item enemy = item(list, c.x, c.y);
    enemy->zpSpeed = c.zpSpeed;
    const Item bullet = item(vars().listItemsShootedBullets, 300, 600, 10, 10);
    bullet->zpTargetingMode = true;
    bullet->zpTargetedEnemy = enemy;
    enemy->targetedByBullet = true;
    play();
    EXPECT_EQ(listed(list, enemy), !c.leaves);
    EXPECT_EQ(onStage(enemy), !c.leaves);
    EXPECT_EQ(bullet->zpTargetedEnemy == enemy, !c.leaves);
    EXPECT_EQ(global().avoidedEnemy1, c.avoided1);
    EXPECT_EQ(global().avoidedEnemy2, c.avoided2);
    EXPECT_EQ(global().playerScore, c.points);
    // The label is compared only when points were given, as only then must the frame have written
    // it.
    if (c.points > 0) {
        EXPECT_EQ(shownScore(), std::to_string(c.points));
    }
}

// Leaving needs the item to be strictly more than its width of 40 beyond the edge. The first kind
// moves 1 + 2 = 3 to the left: -37 ends at -40 and stays, -37.5 ends at -40.5 and goes. The second
// kind with no speed of its own moves 1 to the left: -39 stays, -39.5 goes. Climbing 3, it stays
// from y = -37 and goes from -38.
INSTANTIATE_TEST_SUITE_P(
    Edges, FrameEnemyLeaving,
    testing::Values(LeaveCase{"FirstKindAtItsWidthStays", 1, -37, 500, 2, false, 0, 0, 0},
                    LeaveCase{"FirstKindBeyondLeavesForNoPoints", 1, -37.5, 500, 2, true, 1, 0, 0},
                    LeaveCase{"SecondKindAtItsWidthStays", 2, -39, 500, 0, false, 0, 0, 0},
                    LeaveCase{"SecondKindOffTheLeftScores", 2, -39.5, 500, 0, true, 0, 1, 100},
                    LeaveCase{"SecondKindAtTheTopStays", 2, 600, -37, 3, false, 0, 0, 0},
                    LeaveCase{"SecondKindOffTheTopScores", 2, 600, -38, 3, true, 0, 1, 100}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The enemy is 40 x 40, so at (220, 95) it covers x 220 to 260 and y 95 to 135: clear of the hit
// box, which starts at y 156 and ends at x 177, but inside the shield's reach.
struct TouchCase {
    const char* name;
    bool godMode;
    bool chargeAttack;
    double x, y;  // where the enemy is once it has moved
    bool dies;
    bool enemyDestroyed;
};

class FrameHeroTouch : public FrameLoop, public testing::WithParamInterface<TouchCase> {};

TEST_P(FrameHeroTouch, PowersDecideWhoSurvivesTheTouch) {
    const TouchCase& c = GetParam();
    powers().enablePowerEffectGodMode(c.godMode);
    powers().enablePowerEffectChargeAttack(c.chargeAttack);
    // Both kinds run in one test, so whatever the first pass changed has to be put back: the run
    // may be over, points given and explosions listed.
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        ItemList& list = kind == 1 ? vars().listItemsEnemy1 : vars().listItemsEnemy2;
        // gameSpeed() is used instead of 1 because the charge attack makes the world faster: from
        // 1 to 7. It has to be read after the powers are set.
        const Item enemy = item(list, c.x + ZPGameUtils::gameSpeed(), c.y);
        global().playerIsPlaying = true;
        global().playerScore = 0;
        vars().listItemsExplosions.clear();
        play();
        EXPECT_EQ(global().playerIsPlaying, !c.dies);
        EXPECT_EQ(listed(list, enemy), !c.enemyDestroyed);
        EXPECT_EQ(onStage(enemy), !c.enemyDestroyed);
        EXPECT_EQ(global().playerScore, c.enemyDestroyed ? 100 : 0);
        const auto& explosions = vars().listItemsExplosions;
        const bool exploded = std::any_of(explosions.begin(), explosions.end(), [&](const Item& e) {
            return e->className() == "ExplosionEnemy";
        });
        EXPECT_EQ(exploded, c.enemyDestroyed);
        // An enemy that survived is still at the hero; left in its list, it would touch the hero
        // again in the second pass and hide what the second kind does.
        if (!c.enemyDestroyed) list.clear();
    }
}

// The shield reaches from (72, 98) to (254, 222); the enemy above the hit box touches only it.
INSTANTIATE_TEST_SUITE_P(
    Powers, FrameHeroTouch,
    testing::Values(TouchCase{"NoPowerDies", false, false, 150, 150, true, false},
                    TouchCase{"GodModePassesThrough", true, false, 150, 150, false, false},
                    TouchCase{"ShieldKillsWithoutTheHitBox", false, true, 220, 95, false, true},
                    TouchCase{"ShieldOutranksGodMode", true, true, 150, 150, false, true},
                    TouchCase{"ShieldAreaIsSafeWithoutTheShield", false, false, 220, 95, false,
                              false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// After the touch the other items still move, the coin is still collected, and land and metres
// still advance by one step. Only the level-up is held back, although 1195 + 10 = 1205 is past the
// 1200 it takes.
TEST_F(FrameLoop, ADeathByTouchLetsTheFrameRunOnButTakesNoLevelUp) {
    global().playerScore = 1195;
    const Item killer = item(vars().listItemsEnemy1, 151, 150);
    const Item behindIt = item(vars().listItemsEnemy1, 700, 500);
    // A second killer from the other list: the run must still end only once, which the count of
    // GAME OVER lines shows.
    item(vars().listItemsEnemy2, 151, 150);
    const Item caught = item(vars().listItemsCoins, 151, 150);
    const Item far = item(vars().listItemsCoins, 800, 500);
    play();
    EXPECT_FALSE(global().playerIsPlaying);
    EXPECT_EQ(std::count(stage.lines().begin(), stage.lines().end(),
                         ">>>> >>>> >>>> >>>> >>>> GAME OVER"),
              1);
    EXPECT_DOUBLE_EQ(behindIt->x(), 699);
    EXPECT_FALSE(onStage(caught));
    EXPECT_EQ(global().playerScore, 1205);
    EXPECT_DOUBLE_EQ(far->x(), 799);
    EXPECT_EQ(global().currentLevel, 1);
    EXPECT_DOUBLE_EQ(stage.child("land_bg1_part1")->x(), -1);
    EXPECT_EQ(global().traveledMeters, 1);
}

struct FallCase {
    double heroY;
    bool falls;
};

class FrameFall : public FrameLoop, public testing::WithParamInterface<FallCase> {};

// Unlike a death by touch, a fall cuts the frame short. The coin has moved from 800 to 799, but
// the level-up, the land and the metres come later in the frame and are not reached.
TEST_P(FrameFall, AFallEndsTheFrameRightAfterTheItemsMoved) {
    hero->setY(GetParam().heroY);
    // Enough for level 2, so a level that stays at 1 can only come from the frame ending early.
    global().playerScore = 1200;
    const Item coin = item(vars().listItemsCoins, 800, 500);
    play();
    const bool falls = GetParam().falls;
    EXPECT_EQ(global().playerIsPlaying, !falls);
    EXPECT_DOUBLE_EQ(coin->x(), 799);
    EXPECT_EQ(global().currentLevel, falls ? 1 : 2);
    EXPECT_DOUBLE_EQ(stage.child("land_bg1_part1")->x(), falls ? 0 : -1);
    EXPECT_EQ(global().traveledMeters, falls ? 0 : 1);
}

// The bound itself is still safe: 620 flies on, 620.5 falls.
INSTANTIATE_TEST_SUITE_P(Heights, FrameFall,
                         testing::Values(FallCase{620, false}, FallCase{620.5, true}));

struct PickUpCase {
    const char* name;
    // A pointer to member names the list without touching the game's state, as the table is built
    // when the tests are registered, before any stage exists.
    ItemList ZPGameVars::*list;
    bool locked;
    bool picked;
    int points;
};

class FramePickUp : public FrameLoop, public testing::WithParamInterface<PickUpCase> {};

// Moved by 1, the item lies at (150, 150) to (190, 190) and overlaps the hit box. A locked item
// there is left alone but still moves with the world. A treasure chest plays the coin sound too,
// though its score stays 0.
TEST_P(FramePickUp, TheHitBoxCollectsWhatIsFree) {
    const PickUpCase& c = GetParam();
    ItemList& list = vars().*c.list;
    const Item thing = item(list, 151, 150);
    thing->zpLocked = c.locked;
    loadSounds();
    // Throws away what was recorded so far, so that the later count covers this frame only.
    coinSounds();
    play();
    EXPECT_EQ(listed(list, thing), !c.picked);
    EXPECT_EQ(onStage(thing), !c.picked);
    EXPECT_EQ(global().playerScore, c.points);
    EXPECT_EQ(coinSounds(), c.picked ? 1 : 0);
    if (!c.picked) {
        EXPECT_DOUBLE_EQ(thing->x(), 150);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, FramePickUp,
    testing::Values(PickUpCase{"Coin", &ZPGameVars::listItemsCoins, false, true, 10},
                    PickUpCase{"Diamond", &ZPGameVars::listItemsDiamonds, false, true, 50},
                    PickUpCase{"DiamondFlyingIn", &ZPGameVars::listItemsDiamonds, true, false, 0},
                    PickUpCase{"TreasureChestGivesNoPoints", &ZPGameVars::listItemsTreasureChest,
                               false, true, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// xAfter and yAfter matter only for items that are not picked; the others leave them at 0.
struct MagnetCase {
    const char* name;
    bool magnet;
    double x;  // once the world has moved it
    double xAfter, yAfter;
    bool picked;
};

class FrameMagnet : public FrameLoop,
                    public testing::WithParamInterface<std::tuple<MagnetCase, bool>> {};

// The hit box's x on stage is 129; the magnet aims at the hero's y + 40 = 200.
TEST_P(FrameMagnet, TheMagnetPullsCoinsAndFreeDiamondsAndCatchesThoseBehind) {
    const auto& [c, diamond] = GetParam();
    powers().enablePowerEffectMagnet(c.magnet);
    ItemList& list = diamond ? vars().listItemsDiamonds : vars().listItemsCoins;
    // One pixel further right than the case says, since the world moves by 1 first. At y 500 the
    // item is far below the hit box, so a pick-up here can only be the magnet's.
    const Item thing = item(list, c.x + 1, 500);
    play();
    EXPECT_EQ(listed(list, thing), !c.picked);
    EXPECT_EQ(global().playerScore, c.picked ? (diamond ? 50 : 10) : 0);
    if (c.picked) return;
    EXPECT_NEAR(thing->x(), c.xAfter, 1e-9);
    EXPECT_NEAR(thing->y(), c.yAfter, 1e-9);
}

// Five positions times two kinds of item give ten tests. In the Ahead case the item closes a fifth
// of the height between it and the aim: 500 - (500 - 200) / 5 = 440. At 729 it is too far away and
// just moves with the world.
INSTANTIATE_TEST_SUITE_P(
    Reach, FrameMagnet,
    testing::Combine(testing::Values(MagnetCase{"Behind", true, 99, 0, 0, true},
                                     // Behind the hero's x though ahead of the hit box's.
                                     MagnetCase{"BehindTheHeroOnly", true, 130, 0, 0, true},
                                     MagnetCase{"BehindWithoutMagnet", false, 99, 99, 500, false},
                                     MagnetCase{"Ahead", true, 429, 415.3, 440, false},
                                     MagnetCase{"OutOfReach", true, 729, 729, 500, false}),
                     testing::Bool()),
    [](const auto& testCase) {
        // The item's kind is part of the name because gtest needs each name in a suite to be
        // unique, and each position is used twice.
        return std::string(std::get<0>(testCase.param).name) +
               (std::get<1>(testCase.param) ? "Diamond" : "Coin");
    });

struct LeftEdgeCase {
    const char* name;
    ItemList ZPGameVars::*list;
    double width;
};

class FrameLeftEdge : public FrameLoop, public testing::WithParamInterface<LeftEdgeCase> {};

// Two neighbours leave in the same frame: a loop that erased the first and then stepped on would
// jump over the second and keep it. Both go from -w + 0.5 to -w - 0.5; the third ends at exactly
// -w and stays.
TEST_P(FrameLeftEdge, ItemsBeyondTheirWidthLeaveWithoutSkippingTheNext) {
    const LeftEdgeCase& c = GetParam();
    ItemList& list = vars().*c.list;
    const double w = c.width;
    const Item first = item(list, -w + 0.5, 500, w, w);
    const Item second = item(list, -w + 0.5, 560, w, w);
    const Item atEdge = item(list, -w + 1, 500, w, w);
    play();
    // Compares pointers, so the survivor must be this very item and the only one left.
    EXPECT_EQ(list, ItemList{atEdge});
    EXPECT_FALSE(onStage(first));
    EXPECT_FALSE(onStage(second));
    EXPECT_DOUBLE_EQ(atEdge->x(), -w);
    EXPECT_EQ(global().playerScore, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FrameLeftEdge,
    testing::Values(LeftEdgeCase{"Coins", &ZPGameVars::listItemsCoins, 40},
                    LeftEdgeCase{"Diamonds", &ZPGameVars::listItemsDiamonds, 40},
                    LeftEdgeCase{"TreasureChests", &ZPGameVars::listItemsTreasureChest, 56},
                    LeftEdgeCase{"Explosions", &ZPGameVars::listItemsExplosions, 136},
                    LeftEdgeCase{"FirstKindEnemies", &ZPGameVars::listItemsEnemy1, 132}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct LevelCase {
    const char* name;
    int level;
    int score;
    bool coinInTheFirstFrame;
    int levelAfterFirstFrame;
    int levelAfterSecondFrame;
};

class FrameLevelUp : public FrameLoop, public testing::WithParamInterface<LevelCase> {};

// A frame raises the level by one at most, even when the score is enough for more: 3000 points at
// level 1 give 2 and then 3. Each level also raises the speed limit by 1. The speed of 20 is above
// every limit here, so the ramp stays out of it.
TEST_P(FrameLevelUp, OneLevelAFrameUpToTheLast) {
    const LevelCase& c = GetParam();
    global().currentLevel = c.level;
    global().playerScore = c.score;
    vars().speed_limit = 5;
    vars().speed = 20;
    // At speed 20 the coin goes from 151 to 131 and, 40 wide, still overlaps the hit box. Its 10
    // points make 1200 in time for the level check of the same frame.
    if (c.coinInTheFirstFrame) item(vars().listItemsCoins, 151, 150);
    play();
    EXPECT_EQ(global().currentLevel, c.levelAfterFirstFrame);
    play();
    EXPECT_EQ(global().currentLevel, c.levelAfterSecondFrame);
    EXPECT_EQ(vars().speed_limit, 5 + c.levelAfterSecondFrame - c.level);
}

INSTANTIATE_TEST_SUITE_P(Scores, FrameLevelUp,
                         testing::Values(LevelCase{"CoinReachesTheThreshold", 1, 1190, true, 2, 2},
                                         LevelCase{"JustBelowStays", 1, 1199, false, 1, 1},
                                         LevelCase{"TwoThresholdsTakeTwoFrames", 1, 3000, false, 2,
                                                   3},
                                         LevelCase{"SeventhToLast", 7, 20000, false, 8, 8},
                                         LevelCase{"NoLevelAfterTheLast", 8, 50000, false, 8, 8}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FrameLoop, LevelUpShowsItsMessage) {
    global().playerScore = 1200;
    play();
    const auto info = stage.child<ZPBmpFontTextField>("info_zp");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), "Level up");
}

// The first kind's delay drops by 200 ms but not below 800, the second's by 100 ms but not below
// 900. So 900 gives 800 and not 700, and 950 gives 900 and not 850.
struct DelayCase {
    double enemy1, enemy2;
    double enemy1After, enemy2After;
};

class FrameLevelUpTimers : public FrameLoop, public testing::WithParamInterface<DelayCase> {};

// Both timers have been running for 500 ms when the level goes up. The first tick must come a
// whole new delay after that moment, so the time already waited is not credited.
TEST_P(FrameLevelUpTimers, EnemiesComeSoonerDownToAFloorAFullDelayAfterTheLevelUp) {
    const DelayCase& c = GetParam();
    platform::TimerManager& timers = stage.runtime().timers();
    std::vector<double> ticks1, ticks2;
    vars().timerCreateEnemy1 = timers.create(c.enemy1);
    vars().timerCreateEnemy2 = timers.create(c.enemy2);
    vars().timerCreateEnemy1->onTick([&] { ticks1.push_back(timers.nowMs()); });
    vars().timerCreateEnemy2->onTick([&] { ticks2.push_back(timers.nowMs()); });
    vars().timerCreateEnemy1->start();
    vars().timerCreateEnemy2->start();
    // Shorter than every starting delay, so neither timer has ticked before the level-up and
    // front() is the first tick after it.
    stage.ms(500);
    global().playerScore = 1200;
    const double levelUpAt = timers.nowMs();
    // The handler alone, without a frame's time, so the delays are read at the very moment of the
    // level-up.
    ZPGameEvents::FRAME();
    ASSERT_EQ(global().currentLevel, 2);
    EXPECT_DOUBLE_EQ(vars().timerCreateEnemy1->delay(), c.enemy1After);
    EXPECT_DOUBLE_EQ(vars().timerCreateEnemy2->delay(), c.enemy2After);
    // One millisecond over the longer delay, so its tick is not left on the edge of the time
    // played.
    stage.ms(std::max(c.enemy1After, c.enemy2After) + 1);
    ASSERT_FALSE(ticks1.empty());
    ASSERT_FALSE(ticks2.empty());
    EXPECT_DOUBLE_EQ(ticks1.front() - levelUpAt, c.enemy1After);
    EXPECT_DOUBLE_EQ(ticks2.front() - levelUpAt, c.enemy2After);
}

INSTANTIATE_TEST_SUITE_P(Delays, FrameLevelUpTimers,
                         testing::Values(DelayCase{3200, 1600, 3000, 1500},
                                         DelayCase{1001, 1001, 801, 901},
                                         DelayCase{1000, 1000, 800, 900},
                                         DelayCase{900, 950, 800, 900}));

struct LandCase {
    double speed;
    bool chargeAttack;
    double front, back;
};

class FrameLand : public FrameLoop, public testing::WithParamInterface<LandCase> {};

// Above 3 the back layer moves by the speed less 3, even if that is tiny: 3.05 gives 0.05. At 3 or
// below it moves by 1. The charge attack turns 1 into 7, so the back moves by 4.
TEST_P(FrameLand, TheBackLayerGoesThreeSlowerButAtLeastOneWhenNotFaster) {
    const LandCase& c = GetParam();
    worldSpeed(c.speed);
    powers().enablePowerEffectChargeAttack(c.chargeAttack);
    play();
    EXPECT_NEAR(stage.child("land_bg1_part1")->x(), -c.front, 1e-9);
    EXPECT_NEAR(stage.child("land_bg1_part2")->x(), 1136 - c.front, 1e-9);
    EXPECT_NEAR(stage.child("land_bg2_part1")->x(), -c.back, 1e-9);
    EXPECT_NEAR(stage.child("land_bg2_part2")->x(), 1136 - c.back, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FrameLand,
                         testing::Values(LandCase{3.05, false, 3.05, 0.05},
                                         LandCase{2, false, 2, 1}, LandCase{3, false, 3, 1},
                                         LandCase{5, false, 5, 2}, LandCase{1, true, 7, 4}));

struct WrapCase {
    const char* layer;  // "land_bg1" or "land_bg2"
    int wrapping;       // the part that has gone a whole width off
    double speed;
};

class FrameLandWrap : public FrameLoop, public testing::WithParamInterface<WrapCase> {};

TEST_P(FrameLandWrap, APartGoneAWholeWidthOffGoesRightBehindTheOther) {
    const WrapCase& c = GetParam();
    // The speeds are chosen so that the layer under test moves 2 either way: the front at speed 2,
    // the back at 5 - 3. That takes -1135 to -1137, past the width of 1136.
    worldSpeed(c.speed);
    const std::string layer = c.layer;
    const auto wrapping = stage.child(layer + "_part" + std::to_string(c.wrapping));
    // 3 - 1 = 2 and 3 - 2 = 1, so this is the layer's other part.
    const auto other = stage.child(layer + "_part" + std::to_string(3 - c.wrapping));
    wrapping->setX(-1135);
    other->setX(1);
    play();
    // Measured against the other part after its own move; taking its place from before the move
    // would leave a gap between the two.
    EXPECT_DOUBLE_EQ(wrapping->x(), other->x() + other->width());
    EXPECT_LT(other->x(), 1);
}

INSTANTIATE_TEST_SUITE_P(Parts, FrameLandWrap,
                         testing::Values(WrapCase{"land_bg1", 1, 2}, WrapCase{"land_bg1", 2, 2},
                                         WrapCase{"land_bg2", 1, 5}, WrapCase{"land_bg2", 2, 5}));

struct MetreCase {
    double speed;
    bool chargeAttack;
    int perFrame;
};

class FrameMetres : public FrameLoop, public testing::WithParamInterface<MetreCase> {};

// The fraction is dropped in each frame and not carried over: three frames at 1.95 give 3 metres,
// not 5. With the charge attack 1.5 becomes 7.5 and counts as 7.
TEST_P(FrameMetres, EachFrameAddsTheWholePartOfTheGameSpeed) {
    const MetreCase& c = GetParam();
    worldSpeed(c.speed);
    powers().enablePowerEffectChargeAttack(c.chargeAttack);
    vars().mouse_down = true;
    play(3);
    EXPECT_EQ(global().traveledMeters, 3 * c.perFrame);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FrameMetres,
                         testing::Values(MetreCase{1.95, false, 1}, MetreCase{5.05, false, 5},
                                         MetreCase{0.95, false, 0}, MetreCase{1.5, true, 7}));

struct CloudCase {
    int theme;
    bool clouds;
};

class FrameClouds : public FrameLoop, public testing::WithParamInterface<CloudCase> {};

// A cloud moves by the world's speed plus its own drift, so c1 goes 1 + 0.5 = 1.5 to the left and
// keeps its drift. c2 ends half a pixel beyond its width, comes back at the stage's right edge and
// draws a new drift from 0.1 up to 1.1. In a theme without clouds neither moves.
TEST_P(FrameClouds, CloudsDriftAndComeBackFromTheRightWithANewDrift) {
    ASSERT_TRUE(ZPThemeManager::getInstance().setThemeIndex(GetParam().theme));
    const auto c1 = stage.child("c1");
    const auto c2 = stage.child("c2");
    vars().t1 = 0.5;
    vars().t2 = 0;
    c1->setX(110);
    c2->setX(-c2->width() + 0.5);
    const double c2Before = c2->x();
    play();
    if (!GetParam().clouds) {
        EXPECT_DOUBLE_EQ(c1->x(), 110);
        EXPECT_DOUBLE_EQ(c2->x(), c2Before);
        return;
    }
    EXPECT_DOUBLE_EQ(c1->x(), 108.5);
    EXPECT_DOUBLE_EQ(vars().t1, 0.5);
    EXPECT_DOUBLE_EQ(c2->x(), ZPGameUtils::zpStageWidth());
    EXPECT_GE(vars().t2, 0.1);
    EXPECT_LT(vars().t2, 1.1);
}

INSTANTIATE_TEST_SUITE_P(Themes, FrameClouds,
                         testing::Values(CloudCase{1, true}, CloudCase{2, false}));

// Everything is set so that a running frame would change it: the speed is below its limit, the
// score is enough for level 2 and the hero is below the fall's bound of 620.
TEST_F(FrameLoop, APausedFrameChangesNothing) {
    global().game_paused = true;
    vars().speed = 1;
    vars().speed_limit = 5;
    global().playerScore = 1200;
    hero->setY(700);
    const Item coin = item(vars().listItemsCoins, 500, 500);
    const Item enemy = item(vars().listItemsEnemy1, 600, 300);
    ZPGameEvents::FRAME();
    EXPECT_FALSE(stage.runtime().tweens().isTweening(hero.get()));
    EXPECT_TRUE(global().playerIsPlaying);
    EXPECT_DOUBLE_EQ(vars().speed, 1);
    EXPECT_DOUBLE_EQ(coin->x(), 500);
    EXPECT_DOUBLE_EQ(enemy->x(), 600);
    EXPECT_EQ(global().currentLevel, 1);
    EXPECT_DOUBLE_EQ(stage.child("land_bg1_part1")->x(), 0);
    EXPECT_EQ(global().traveledMeters, 0);
}

}  // namespace
