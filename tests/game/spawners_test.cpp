/*
 * Runs the spawners and removers on the real stage and checks that the item lists and the children
 * of the root timeline agree. A spawner puts its item on the root and into the list of its kind,
 * and a remover undoes both. Spawners do nothing unless the game is in play and not paused, so the
 * setup sets both flags before each test. Many places and speeds are random, so those tests spawn
 * repeatedly and check ranges. Game time passes through calls on the stage, which decides how many
 * timer ticks fall due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ZPGameInitializers.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPStageItem.h"
#include "platform/app/Runtime.h"
#include "platform/content/ContentLoader.h"
#include "support/RunStage.h"

namespace {

using Init = ZPGameInitializers;

// The real stage in the middle of a run: in play, not paused, the hero where the stage puts it.
class Spawners : public testing::Test {
protected:
    // In SetUp an ASSERT can return, and a fatal failure here keeps the test body from running
    // with a null root or hero.
    void SetUp() override {
        ASSERT_TRUE(stage.ready());
        stage.global().playerIsPlaying = true;
        stage.global().game_paused = false;
        root = ZPGameUtils::thisTimeline();
        hero = ZPGameUtils::zpHeroPlayer();
        ASSERT_TRUE(hero);
        W = ZPGameUtils::zpStageWidth();
        H = ZPGameUtils::zpStageHeight();
        // Drops what starting the stage may have recorded, so tests count only their own sounds.
        sound().takeRecordedPlaybacks();
    }

    ZPGameVars& vars() { return stage.vars(); }
    platform::SoundSystem& sound() { return stage.runtime().sound(); }
    void loadSounds() { stage.loadSounds(); }
    // Compares with the direct parent: an item nested deeper in some other container would not
    // pass.
    bool onRoot(const std::shared_ptr<ZPStageItem>& item) const {
        return item->parent() == root.get();
    }
    // Pointers to the live lists, in a fixed order that the remover test depends on. A list
    // missing here escapes the checks that nothing was spawned and that the stage was cleared.
    std::vector<ZPGameVars::ItemList*> allLists() {
        ZPGameVars& v = vars();
        return {&v.listItemsEnemy1,       &v.listItemsEnemy2,     &v.listItemsCoins,
                &v.listItemsDiamonds,     &v.listItemsExplosions, &v.listItemsShootedBullets,
                &v.listItemsTreasureChest};
    }
    // The coins of one wave of this pattern, in placing order.
    ZPGameVars::ItemList wave(int pattern) {
        // Clearing first makes the list hold this wave alone. The result is a copy, so the coins
        // stay alive when the next wave removes them from the stage.
        Init::removeAllCoins();
        Init::createCoinPattern(pattern);
        return vars().listItemsCoins;
    }

    RunStage stage;
    std::shared_ptr<platform::Clip> root;
    std::shared_ptr<platform::Clip> hero;
    double W = 0;
    double H = 0;
};

// Looks at the object itself and then at its children, depth first. The animation of an item can
// sit in a nested clip, so asking the item alone could miss it.
bool anyClipPlays(const platform::DisplayObject& object) {
    const auto* clip = dynamic_cast<const platform::Clip*>(&object);
    if (clip && clip->isPlaying()) return true;
    const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object);
    if (!container) return false;
    for (const auto& child : container->children()) {
        if (anyClipPlays(*child)) return true;
    }
    return false;
}

TEST_F(Spawners, Enemy1EntersAtTheRightEdgeAimedAtTheHerosBand) {
    struct Band {
        double heroY;
        double low;
        double high;
    };
    // The middle band runs from y 190 to 520. A hero at 100 draws enemies between 90 and 190, one
    // at 560 between 520 and 620, and a hero within the band leaves them the whole of it.
    const Band bands[] = {
        {100, 90, 190},   // above the middle band: just above it
        {560, 520, 620},  // below the band: just below it
        {300, 190, 520},  // inside: anywhere in it
        {190, 190, 520},  // the band's edges belong to it
        {520, 190, 520},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE("hero y " + std::to_string(band.heroY));
        // The previous band's enemies must go, or the count of 30 and the ranges would mix two
        // hero positions.
        Init::removeAllEnemy1();
        hero->setY(band.heroY);
        for (int i = 0; i < 30; ++i) Init::createItemEnemy1();
        ASSERT_EQ(vars().listItemsEnemy1.size(), 30u);
        for (const auto& enemy : vars().listItemsEnemy1) {
            EXPECT_TRUE(onRoot(enemy));
            EXPECT_EQ(enemy->className(), "Enemy1");
            EXPECT_DOUBLE_EQ(enemy->x(), W);
            EXPECT_GE(enemy->y(), band.low);
            EXPECT_LE(enemy->y(), band.high);
            EXPECT_DOUBLE_EQ(enemy->scaleX(), 0.6);
            EXPECT_DOUBLE_EQ(enemy->scaleY(), 0.6);
            // Speeds are random too, with both ends of the range allowed.
            EXPECT_GE(enemy->zpSpeed, 3);
            EXPECT_LE(enemy->zpSpeed, 5);
        }
    }
}

TEST_F(Spawners, Enemy2RisesFromTheBottomEdgeNearTheRight) {
    for (int i = 0; i < 30; ++i) Init::createItemEnemy2();
    ASSERT_EQ(vars().listItemsEnemy2.size(), 30u);
    for (const auto& enemy : vars().listItemsEnemy2) {
        EXPECT_TRUE(onRoot(enemy));
        EXPECT_EQ(enemy->className(), "Enemy2");
        // Here x varies over the last 100 px and y is fixed, the reverse of the first enemy type.
        EXPECT_GE(enemy->x(), W - 100);
        EXPECT_LE(enemy->x(), W);
        EXPECT_DOUBLE_EQ(enemy->y(), H);
        EXPECT_DOUBLE_EQ(enemy->scaleX(), 1);
        EXPECT_GE(enemy->zpSpeed, 2);
        EXPECT_LE(enemy->zpSpeed, 4);
    }
}

TEST_F(Spawners, EveryCoinPatternPlacesItsCountBeyondTheRightEdge) {
    struct Count {
        int pattern;
        std::size_t least;
        std::size_t most;
    };
    std::vector<Count> counts;
    // Counts on these pattern numbers following each other without a gap, so a pattern inserted
    // between them is checked as well.
    for (int p = Init::COIN_PATTERN_STRAIGHT_LINE; p <= Init::COIN_PATTERN_ZIGZAG_2_3; ++p) {
        counts.push_back({p, 4, 12});  // pattern 8 included: no wave is empty
    }
    // The rope's length is random; the grids are fixed. The square's outline has 12 coins because
    // a 4 by 4 grid loses its inner 4, and the full diamond adds 5 coins to the outline's 8.
    counts.push_back({Init::COIN_PATTERN_ROPE, 15, 25});
    counts.push_back({Init::COIN_PATTERN_DIAMOND, 8, 8});
    counts.push_back({Init::COIN_PATTERN_SQUAR, 12, 12});
    counts.push_back({Init::COIN_PATTERN_SQUAR_FULL, 16, 16});
    counts.push_back({Init::COIN_PATTERN_DIAMOND_FULL, 13, 13});

    for (const Count& count : counts) {
        SCOPED_TRACE("pattern " + std::to_string(count.pattern));
        // Ten waves each, because one random length proves little about the limits.
        for (int n = 0; n < 10; ++n) {
            const ZPGameVars::ItemList coins = wave(count.pattern);
            EXPECT_GE(coins.size(), count.least);
            EXPECT_LE(coins.size(), count.most);
            for (const auto& coin : coins) {
                EXPECT_TRUE(onRoot(coin));
                EXPECT_EQ(coin->className(), "Coin");
                EXPECT_GE(coin->x(), W);
            }
        }
    }
}

TEST_F(Spawners, LinePatternsSpaceTheirCoinsAndLiftThemByPattern) {
    // The gap is the free space between two coins, to which the coin's width is added. The two y
    // limits bound the random base height of the wave.
    struct Line {
        int pattern;
        int gap;
        int y0Low;
        int y0High;
        std::vector<int> lifts;  // of the first coins, from the wave's base height
    };
    // Negative lifts are higher on the screen. The rope climbs in steps of 40 to -80, stays there
    // for two coins, swings down to 80, stays again and comes back, which takes ten coins.
    const Line lines[] = {
        {Init::COIN_PATTERN_STRAIGHT_LINE, 20, 100, 460, {0, 0, 0, 0}},
        {Init::COIN_PATTERN_STRAIGHT_LINE_DUAL_GAP, 50, 100, 460, {0, 0, 0, 0}},
        {Init::COIN_PATTERN_BOTTOM_UP, 20, 450, 550, {0, -20, -40, -60}},
        {Init::COIN_PATTERN_BOTTOM_UP_DOUBLE, 40, 450, 550, {0, -20, -40, -60}},
        {Init::COIN_PATTERN_TOP_BOTTOM, 20, 120, 200, {0, 20, 40, 60}},
        {Init::COIN_PATTERN_TOP_BOTTOM_DOUBLE, 40, 120, 200, {0, 20, 40, 60}},
        {Init::COIN_PATTERN_ZIGZAG, 20, 120, 200, {-20, 0, -20, 0}},
        {Init::COIN_PATTERN_ZIGZAG_DOUBLE_GAP, 40, 120, 200, {-20, 0, -20, 0}},
        {Init::COIN_PATTERN_ZIGZAG_2_1, 20, 120, 200, {-20, 20, -20, -20}},
        {Init::COIN_PATTERN_ZIGZAG_2_2, 20, 120, 200, {-20, -20, 20, 20}},
        {Init::COIN_PATTERN_ZIGZAG_2_3, 20, 120, 200, {-20, -20, -20, 20}},
        {Init::COIN_PATTERN_ROPE, 20, 220, 320, {0, -40, -80, -80, -40, 0, 40, 80, 80, 40}},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE("pattern " + std::to_string(line.pattern));
        for (int n = 0; n < 5; ++n) {
            const ZPGameVars::ItemList coins = wave(line.pattern);
            // Guards the indexing below. The rope lists ten lifts and has at least 15 coins; the
            // other patterns list four and have at least 4.
            ASSERT_GE(coins.size(), line.lifts.size());
            // The base height has to be worked back, since a zigzag begins one lift up: a first
            // coin at y 130 with a lift of -20 means a base of 150.
            const double y0 = coins[0]->y() - line.lifts[0];
            EXPECT_GE(y0, line.y0Low);
            EXPECT_LE(y0, line.y0High);
            for (std::size_t i = 0; i < line.lifts.size(); ++i) {
                const double w = coins[i]->width();
                // With a gap of 20 and coins 30 wide, coin 2 stands 100 px beyond the edge.
                EXPECT_DOUBLE_EQ(coins[i]->x(), W + static_cast<double>(i) * (line.gap + w));
                EXPECT_DOUBLE_EQ(coins[i]->y(), y0 + line.lifts[i]) << "coin " << i;
            }
        }
    }
}

TEST_F(Spawners, RopeSwingsRepeatAlongTheWholeWave) {
    const ZPGameVars::ItemList coins = wave(Init::COIN_PATTERN_ROPE);
    ASSERT_GE(coins.size(), 15u);
    // The table of lifts covers the first ten coins, one full swing. From there on each coin must
    // match the one ten places before it, so coin 10 has the height of coin 0.
    for (std::size_t i = 10; i < coins.size(); ++i) {
        EXPECT_DOUBLE_EQ(coins[i]->y(), coins[i - 10]->y()) << "coin " << i;
    }
}

TEST_F(Spawners, GridPatternsDrawTheirShapeCellByCell) {
    using Cells = std::vector<std::pair<int, int>>;  // (column, row) in placing order
    // The outline on a grid of 5 by 5, row by row from the top corner. Coins and cells are paired
    // by index, so the order counts as much as the shape.
    const Cells diamond{{2, 0}, {1, 1}, {3, 1}, {0, 2}, {4, 2}, {1, 3}, {3, 3}, {2, 4}};
    Cells diamondFull = diamond;
    // The filled diamond places its outline first and the five inner coins after it.
    diamondFull.insert(diamondFull.end(), {{3, 2}, {2, 2}, {1, 2}, {2, 1}, {2, 3}});
    Cells squareFull;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) squareFull.push_back({c, r});
    }
    // Rows and columns are spaced separately because the outlined diamond uses a fixed row step of
    // 40 whatever the coin's width, while the other grids add the width to their gap.
    struct Grid {
        int pattern;
        int columnGap;
        // The row step from the coin's width.
        std::function<double(double)> rowStep;
        Cells cells;
    };
    // The outlined square goes along the top row, down the left side, along the bottom row and
    // finishes with the two coins left on the right side.
    const Grid grids[] = {
        {Init::COIN_PATTERN_DIAMOND, 20, [](double) { return 40.0; }, diamond},
        {Init::COIN_PATTERN_SQUAR,
         10,
         [](double w) { return 10 + w; },
         {{0, 0},
          {1, 0},
          {2, 0},
          {3, 0},
          {0, 1},
          {0, 2},
          {0, 3},
          {1, 3},
          {2, 3},
          {3, 3},
          {3, 1},
          {3, 2}}},
        {Init::COIN_PATTERN_SQUAR_FULL, 10, [](double w) { return 10 + w; }, squareFull},
        {Init::COIN_PATTERN_DIAMOND_FULL, 20, [](double w) { return 20 + w; }, diamondFull},
    };
    for (const Grid& grid : grids) {
        SCOPED_TRACE("pattern " + std::to_string(grid.pattern));
        const ZPGameVars::ItemList coins = wave(grid.pattern);
        ASSERT_EQ(coins.size(), grid.cells.size());
        const double y0 = coins[0]->y();  // every grid starts in row 0
        EXPECT_GE(y0, 220);
        EXPECT_LE(y0, 320);
        for (std::size_t k = 0; k < coins.size(); ++k) {
            const double w = coins[k]->width();
            const auto [column, row] = grid.cells[k];
            // For the outlined square with coins 30 wide, cell (3, 1) lies 120 px beyond the edge
            // and 40 px below the first row.
            EXPECT_DOUBLE_EQ(coins[k]->x(), W + column * (grid.columnGap + w)) << "coin " << k;
            EXPECT_DOUBLE_EQ(coins[k]->y(), y0 + row * grid.rowStep(w)) << "coin " << k;
        }
    }
}

TEST_F(Spawners, RandomWavesAreNeverEmptyAndStartAtTheRightEdge) {
    // The pattern is picked at random here, so many waves are drawn to meet many of the layouts.
    for (int n = 0; n < 60; ++n) {
        SCOPED_TRACE("wave " + std::to_string(n));
        Init::removeAllCoins();
        Init::createItemCoin();
        const ZPGameVars::ItemList& coins = vars().listItemsCoins;
        ASSERT_FALSE(coins.empty());
        // The first coin placed need not be the leftmost one: a diamond starts at its top corner
        // in column 2, and its column 0 comes later.
        double leftmost = coins[0]->x();
        for (const auto& coin : coins) leftmost = std::min(leftmost, coin->x());
        EXPECT_DOUBLE_EQ(leftmost, W);  // every layout has a coin in its first column
    }
}

TEST_F(Spawners, DiamondFromAKillFliesInLockedAndIsFreeAtItsTarget) {
    // Two coordinates other than zero mean a place on the stage, from where the diamond flies to
    // the right before it can be collected.
    Init::createDiamond(400, 300);
    ASSERT_EQ(vars().listItemsDiamonds.size(), 1u);
    const auto diamond = vars().listItemsDiamonds[0];
    EXPECT_TRUE(onRoot(diamond));
    EXPECT_TRUE(diamond->zpLocked);
    EXPECT_DOUBLE_EQ(diamond->x(), 400);
    EXPECT_DOUBLE_EQ(diamond->y(), 300);

    stage.ms(400);
    EXPECT_TRUE(diamond->zpLocked);
    // The flight ends with the whole diamond on the stage, 10 px short of the right edge.
    const double target = W - diamond->width() - 10;
    EXPECT_GT(diamond->x(), 400);
    EXPECT_LT(diamond->x(), target);

    // 900 ms after the start the flight is over. The lock must be gone by then, and the height
    // must have moved into the middle band.
    stage.ms(500);
    EXPECT_FALSE(diamond->zpLocked);
    EXPECT_NEAR(diamond->x(), W - diamond->width() - 10, 1e-9);
    EXPECT_GE(diamond->y(), 190);
    EXPECT_LE(diamond->y(), 520);
}

TEST_F(Spawners, DiamondWithoutAPlaceEntersAtTheEdgeFreeAtOnce) {
    // One zero coordinate is enough to count as having no place: (400, 0) starts at the right
    // edge, not at x 400.
    const std::pair<double, double> places[] = {{0, 0}, {400, 0}, {0, 300}};
    for (const auto& [x, y] : places) {
        SCOPED_TRACE("place " + std::to_string(x) + ", " + std::to_string(y));
        Init::removeAllDiamonds();
        Init::createDiamond(x, y);
        ASSERT_EQ(vars().listItemsDiamonds.size(), 1u);
        const auto diamond = vars().listItemsDiamonds[0];
        EXPECT_TRUE(onRoot(diamond));
        EXPECT_FALSE(diamond->zpLocked);
        EXPECT_DOUBLE_EQ(diamond->x(), W);
        EXPECT_GE(diamond->y(), 190);
        EXPECT_LE(diamond->y(), 520);
    }
}

TEST_F(Spawners, TreasureChestEntersAtTheEdgeInTheMiddleBand) {
    // Twenty chests, as the height is drawn at random from the band.
    for (int i = 0; i < 20; ++i) Init::createTreasureChest();
    ASSERT_EQ(vars().listItemsTreasureChest.size(), 20u);
    for (const auto& chest : vars().listItemsTreasureChest) {
        EXPECT_TRUE(onRoot(chest));
        EXPECT_EQ(chest->className(), "TreasureChest");
        EXPECT_DOUBLE_EQ(chest->x(), W);
        EXPECT_GE(chest->y(), 190);
        EXPECT_LE(chest->y(), 520);
    }
}

TEST_F(Spawners, EnemyExplosionTakesTheEnemysPlaceAndIsHeard) {
    Init::createItemEnemy1();
    ASSERT_EQ(vars().listItemsEnemy1.size(), 1u);
    const auto enemy = vars().listItemsEnemy1[0];
    enemy->setPosition(500, 333);
    loadSounds();

    // Without an enemy there is no place for an explosion. The call must add nothing and make no
    // sound, which the single playback counted below confirms as well.
    Init::createEnemyExplosion(nullptr);
    EXPECT_TRUE(vars().listItemsExplosions.empty());
    Init::createEnemyExplosion(enemy.get());

    ASSERT_EQ(vars().listItemsExplosions.size(), 1u);
    const auto explosion = vars().listItemsExplosions[0];
    EXPECT_TRUE(onRoot(explosion));
    EXPECT_EQ(explosion->className(), "ExplosionEnemy");
    EXPECT_DOUBLE_EQ(explosion->x(), 500);
    EXPECT_DOUBLE_EQ(explosion->y(), 333);
    const auto played = sound().takeRecordedPlaybacks();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "snd_enemy_explosion");
    EXPECT_DOUBLE_EQ(played[0].volume, 0.5);
}

TEST_F(Spawners, CatExplosionCoversTheHeroEvenAfterTheDeath) {
    hero->setPosition(150, 160);
    loadSounds();
    stage.global().playerIsPlaying = false;  // what a death leaves behind
    Init::createCatExplosion();
    // Refused because the game is out of play. The one explosion found below is therefore the
    // hero's, and neither call may play a sound.
    Init::createEnemyExplosion(hero.get());

    ASSERT_EQ(vars().listItemsExplosions.size(), 1u);
    const auto explosion = vars().listItemsExplosions[0];
    EXPECT_TRUE(onRoot(explosion));
    EXPECT_EQ(explosion->className(), "ExplosionCat");
    // The explosion sits 50 px to the left of and above the hero's position: 150 becomes 100 and
    // 160 becomes 110.
    EXPECT_DOUBLE_EQ(explosion->x(), 100);
    EXPECT_DOUBLE_EQ(explosion->y(), 110);
    EXPECT_TRUE(sound().takeRecordedPlaybacks().empty());
}

TEST_F(Spawners, NothingIsSpawnedWhilePausedOrOutOfPlay) {
    // The hero's own explosion is not in this table because being out of play does not stop it;
    // the end of the test checks it against the pause alone.
    const std::pair<const char*, std::function<void()>> spawners[] = {
        {"enemy 1", Init::createItemEnemy1},
        {"enemy 2", Init::createItemEnemy2},
        {"coin wave", Init::createItemCoin},
        {"rope", [] { Init::createCoinPattern(Init::COIN_PATTERN_ROPE); }},
        {"edge diamond", [] { Init::createDiamond(); }},
        {"kill diamond", [] { Init::createDiamond(400, 300); }},
        {"chest", Init::createTreasureChest},
        {"enemy explosion", [this] { Init::createEnemyExplosion(hero.get()); }},
    };
    // Each state has just one obstacle, so neither flag can hide a missing check of the other.
    const std::pair<bool, bool> states[] = {{true, true}, {false, false}};  // playing, paused
    // With the sounds loaded, a spawner that plays one by mistake leaves a record.
    loadSounds();
    // The lists alone would miss an item that was put on the root but not into its list.
    const int children = root->numChildren();
    for (const auto& [playing, paused] : states) {
        stage.global().playerIsPlaying = playing;
        stage.global().game_paused = paused;
        for (const auto& [name, spawn] : spawners) {
            SCOPED_TRACE(std::string(name) + (paused ? " while paused" : " out of play"));
            spawn();
            for (const ZPGameVars::ItemList* list : allLists()) EXPECT_TRUE(list->empty());
            EXPECT_EQ(root->numChildren(), children);
        }
    }
    // Back in play but paused: of the two flags, the pause is the one that holds back the hero's
    // explosion.
    stage.global().playerIsPlaying = true;
    stage.global().game_paused = true;
    Init::createCatExplosion();
    EXPECT_TRUE(vars().listItemsExplosions.empty());
    EXPECT_TRUE(sound().takeRecordedPlaybacks().empty());
}

TEST_F(Spawners, TicksWhilePausedAreDroppedNotMadeUp) {
    Init::initItemListsAndTimersGenerator();
    vars().timerCreateEnemy1->start();
    stage.global().game_paused = true;
    // Long enough for the tick at 3200 ms to fall into the pause.
    stage.ms(3300);
    stage.global().game_paused = false;
    // The clock is now at 3400 ms. A tick that had been saved up would have spawned an enemy by
    // this point.
    stage.ms(100);
    EXPECT_TRUE(vars().listItemsEnemy1.empty());
    // At 6600 ms the second tick, due at 6400, has come. The timer kept its rhythm through the
    // pause, so there is exactly one enemy.
    stage.ms(3200);
    EXPECT_EQ(vars().listItemsEnemy1.size(), 1u);
}

TEST_F(Spawners, NewRunGetsThreeStoppedTimersAndDetachesTheOldOnes) {
    Init::initItemListsAndTimersGenerator();
    const std::shared_ptr<platform::Timer> old = vars().timerCreateEnemy1;
    ASSERT_TRUE(old);
    old->start();
    // Leaves an item for the second initialisation to clear.
    Init::createItemEnemy2();

    Init::initItemListsAndTimersGenerator();
    EXPECT_TRUE(vars().listItemsEnemy2.empty());
    // Points at the members themselves, so the loops below reach the timers that the second
    // initialisation put there.
    const std::pair<const std::shared_ptr<platform::Timer>*, double> timers[] = {
        {&vars().timerCreateEnemy1, 3200},
        {&vars().timerCreateEnemy2, 1600},
        {&vars().timerCreateCoin, 6000},
    };
    for (const auto& [timer, delay] : timers) {
        ASSERT_TRUE(*timer);
        EXPECT_FALSE((*timer)->running());
        EXPECT_DOUBLE_EQ((*timer)->delay(), delay);
    }
    EXPECT_NE(vars().timerCreateEnemy1, old);

    // The old timer spawns nothing even when started again; the new ones reach their spawners.
    old->start();
    stage.ms(3300);
    EXPECT_TRUE(vars().listItemsEnemy1.empty());
    for (const auto& [timer, delay] : timers) (*timer)->start();
    // Within 6100 ms the timer of 3200 ticks once, the one of 1600 ticks at 1600, 3200 and 4800,
    // and the coin timer ticks at 6000.
    stage.ms(6100);
    EXPECT_EQ(vars().listItemsEnemy1.size(), 1u);
    EXPECT_EQ(vars().listItemsEnemy2.size(), 3u);
    EXPECT_FALSE(vars().listItemsCoins.empty());
}

TEST_F(Spawners, RemoversClearTheirListsAndTakeItemsOffStageStopped) {
    // Puts something into each of the seven lists, so a remover that touches the wrong one is
    // noticed. The bullet is built by hand because none of the spawners used here makes one. An
    // ASSERT inside the lambda leaves the lambda, not the test.
    const auto fill = [this] {
        Init::createItemEnemy1();
        Init::createItemEnemy2();
        Init::createCoinPattern(Init::COIN_PATTERN_SQUAR);
        Init::createDiamond();
        Init::createTreasureChest();
        Init::createCatExplosion();
        const auto bullet = platform::Runtime::current().library().createAs<ZPStageItem>("Weapon1");
        ASSERT_TRUE(bullet);
        root->addChild(bullet);
        vars().listItemsShootedBullets.push_back(bullet);
    };
    // Pairs a remover with the one list it may empty. The pointer to member picks that list out of
    // the current game variables.
    struct Remover {
        const char* name;
        void (*remove)();
        ZPGameVars::ItemList ZPGameVars::*list;
    };
    const Remover removers[] = {
        {"enemy 1", Init::removeAllEnemy1, &ZPGameVars::listItemsEnemy1},
        {"enemy 2", Init::removeAllEnemy2, &ZPGameVars::listItemsEnemy2},
        {"coins", Init::removeAllCoins, &ZPGameVars::listItemsCoins},
        {"diamonds", Init::removeAllDiamonds, &ZPGameVars::listItemsDiamonds},
        {"explosions", Init::removeAllExplosions, &ZPGameVars::listItemsExplosions},
        {"bullets", Init::removeAllShootedBullets, &ZPGameVars::listItemsShootedBullets},
        {"chests", Init::removeAllTreasureChests, &ZPGameVars::listItemsTreasureChest},
    };
    for (const Remover& remover : removers) {
        SCOPED_TRACE(remover.name);
        fill();
        ZPGameVars::ItemList& list = vars().*remover.list;
        ASSERT_FALSE(list.empty());
        // A copy, which keeps the items alive so that their parent and their clips can be checked
        // after the removal.
        const ZPGameVars::ItemList removed = list;
        std::vector<std::size_t> otherSizes;
        // Sizes are stored in the order of allLists() with the tested list left out. The loop
        // after the removal skips the same list, so both stay in step.
        for (const ZPGameVars::ItemList* other : allLists()) {
            if (other != &list) otherSizes.push_back(other->size());
        }
        remover.remove();
        EXPECT_TRUE(list.empty());
        for (const auto& item : removed) {
            EXPECT_EQ(item->parent(), nullptr);
            // An item still held elsewhere would go on animating off stage if the remover only
            // detached it.
            EXPECT_FALSE(anyClipPlays(*item));
        }
        std::size_t at = 0;
        for (const ZPGameVars::ItemList* other : allLists()) {
            if (other == &list) continue;
            EXPECT_EQ(other->size(), otherSizes[at++]);
        }
        // Empties the other six lists as well, so the next remover starts from a fresh filling.
        Init::removeAllItemsFromGameStage();
    }
}

TEST_F(Spawners, ClearingTheStageSkipsEntriesAlreadyGone) {
    Init::createItemEnemy1();
    Init::createCoinPattern(Init::COIN_PATTERN_DIAMOND);
    // Three kinds of entry meet here: a coin already off the stage but still listed, a null
    // pointer, and an ordinary enemy that has to be detached and stopped.
    const auto gone = vars().listItemsCoins[0];
    root->removeChild(gone.get());
    ASSERT_TRUE(gone->isPlaying());  // coins spin by themselves
    vars().listItemsCoins.push_back(nullptr);
    const auto enemy = vars().listItemsEnemy1[0];
    // Shows that the enemy is moving beforehand; without this, finding it still at the end would
    // prove nothing.
    ASSERT_TRUE(anyClipPlays(*enemy));

    Init::removeAllItemsFromGameStage();
    for (const ZPGameVars::ItemList* list : allLists()) EXPECT_TRUE(list->empty());
    EXPECT_EQ(enemy->parent(), nullptr);
    EXPECT_FALSE(anyClipPlays(*enemy));
    EXPECT_EQ(gone->parent(), nullptr);
    EXPECT_TRUE(gone->isPlaying());  // off stage already: left as it was
    // Looks from the stage's side too: an item that is in no list but still on the root would be
    // found here.
    for (const auto& child : root->children()) {
        EXPECT_EQ(std::dynamic_pointer_cast<ZPStageItem>(child), nullptr) << child->name();
    }
}

}  // namespace
