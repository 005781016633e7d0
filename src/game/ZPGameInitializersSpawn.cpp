/*
 * Creates the items of a run, putting each on the root clip and in its list of the game variables.
 * initItemListsAndTimersGenerator empties the stage and ties three timers to the two enemy
 * spawners and the coin spawner; the other items have no timer here. A spawner first checks the
 * state of the run, then builds its item by class name and gives up quietly if that fails. Coin
 * waves come from a table: createCoinPattern picks the entry and layOutCoins turns it into
 * positions.
 */
#include <array>
#include <iterator>
#include <memory>
#include <span>

#include "common/MyUtil.h"
#include "game/ZPGameFeedback.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/time/TimerManager.h"
#include "platform/tween/Tweener.h"

namespace {

// The band between the top limit and the bottom game-over limit, kept clear of both by 100.
constexpr int kSpawnBandTop = ZPGameVars::maxLimitY + 100;
constexpr int kSpawnBandBottom = ZPGameVars::bottomGameOverLimitY - 100;
constexpr int kEnemy2SpawnWidth = 100;
constexpr double kEnemy1Scale = 0.6;
constexpr double kDiamondFlyInSeconds = 0.8;
constexpr double kDiamondRightMargin = 10;
constexpr double kEnemyExplosionVolume = 0.5;
constexpr double kCatExplosionOffset = 50;

// Ticks that arrive while the run is paused or over are dropped, not made up later.
bool spawningAllowed() {
    const ZPGlobal& global = ZPGlobal::getInstance();
    // The root clip is part of the test because the spawners and layOutCoins use thisTimeline()
    // afterwards without checking it again.
    return !global.game_paused && global.playerIsPlaying && ZPGameUtils::thisTimeline();
}

// Null when createInstance yields nothing or an object that is not a ZPStageItem, so each caller
// tests the result before using it.
std::shared_ptr<ZPStageItem> createItem(const char* className) {
    return std::dynamic_pointer_cast<ZPStageItem>(MyUtil::createInstance(className));
}

// A random y inside the band, not the size of the band.
int spawnBandHeight() {
    return MyUtil::getRandom(kSpawnBandTop, kSpawnBandBottom);
}

// A coin's place in a grid wave.
struct CoinCell {
    int column;
    int row;
};

// Eight cells within five columns and five rows. Their order does not affect the shape, only the
// index that startCoinTurn gets for each coin.
constexpr CoinCell kDiamondOutline[] = {{2, 0}, {1, 1}, {3, 1}, {0, 2},
                                        {4, 2}, {1, 3}, {3, 3}, {2, 4}};
// The twelve border cells of a 4 by 4 square; columns 1 and 2 of rows 1 and 2 stay empty.
constexpr CoinCell kSquareOutline[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2},
                                       {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 1}, {3, 2}};
constexpr CoinCell kSquareFull[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                                    {0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}};
// The eight cells of the outline plus the five inside it.
constexpr CoinCell kDiamondFull[] = {{2, 0}, {1, 1}, {3, 1}, {0, 2}, {4, 2}, {1, 3}, {3, 3},
                                     {2, 4}, {3, 2}, {2, 2}, {1, 2}, {2, 1}, {2, 3}};

// The rope swings through these steps of 40 pixels, over and over.
constexpr int kRopeSteps[] = {0, -1, -2, -2, -1, 0, 1, 2, 2, 1};
// Taken from the array, so the modulo in the rope's offset stays within it when steps are added or
// removed.
constexpr int kRopeStepCount = static_cast<int>(std::size(kRopeSteps));

using LineOffset = int (*)(int i);

// A wave is a line (coin i in column i, lifted by its line offset) or a grid of cells.
struct CoinPatternLayout {
    // The range for the wave's base height. Lines are offset from it up or down, and grids grow
    // downwards from it.
    int y0Min;
    int y0Max;
    // Between neighbouring coins of a line or columns of a grid, besides the coin's width.
    int columnGap;
    // The count range matters for lines only; a grid has as many coins as cells.
    int minCount = 4;
    int maxCount = 12;
    // An entry needs either this or a grid: when the grid is empty, layOutCoins calls the offset
    // without testing it for null.
    LineOffset offset = nullptr;
    std::span<const CoinCell> grid = {};
    int rowGap = 0;
    // Whether rows of the grid also step by the coin's height (its width: coins are round).
    bool rowStepAddsCoinWidth = false;
};

constexpr int flat(int) {
    return 0;
}
// Even coins sit 20 pixels above the base height and odd ones on it: -20, 0, -20, 0 for i = 0 to
// 3.
constexpr int zigzag(int i) {
    return i % 2 == 0 ? -20 : 0;
}

// Indexed by pattern number - 1.
constexpr std::array<CoinPatternLayout, 16> kCoinPatterns{{
    {.y0Min = 100, .y0Max = 460, .columnGap = 20, .offset = flat},
    {.y0Min = 100, .y0Max = 460, .columnGap = 50, .offset = flat},
    {.y0Min = 450, .y0Max = 550, .columnGap = 20, .offset = [](int i) { return -20 * i; }},
    {.y0Min = 450, .y0Max = 550, .columnGap = 40, .offset = [](int i) { return -20 * i; }},
    {.y0Min = 120, .y0Max = 200, .columnGap = 20, .offset = [](int i) { return 20 * i; }},
    {.y0Min = 120, .y0Max = 200, .columnGap = 40, .offset = [](int i) { return 20 * i; }},
    {.y0Min = 120, .y0Max = 200, .columnGap = 20, .offset = zigzag},
    // The zigzag with the widened gap of the other "double" patterns, so every wave it
    // draws has coins.
    {.y0Min = 120, .y0Max = 200, .columnGap = 40, .offset = zigzag},
    {.y0Min = 120,
     .y0Max = 200,
     .columnGap = 20,
     .offset = [](int i) { return i % 3 == 1 ? 20 : -20; }},
    {.y0Min = 120,
     .y0Max = 200,
     .columnGap = 20,
     .offset = [](int i) { return (i / 2) % 2 == 1 ? 20 : -20; }},
    {.y0Min = 120,
     .y0Max = 200,
     .columnGap = 20,
     .offset = [](int i) { return i % 5 == 3 || i % 5 == 4 ? 20 : -20; }},
    {.y0Min = 220,
     .y0Max = 320,
     .columnGap = 20,
     .minCount = 15,
     .maxCount = 25,
     .offset = [](int i) { return 40 * kRopeSteps[i % kRopeStepCount]; }},
    {.y0Min = 220, .y0Max = 320, .columnGap = 20, .grid = kDiamondOutline, .rowGap = 40},
    {.y0Min = 220,
     .y0Max = 320,
     .columnGap = 10,
     .grid = kSquareOutline,
     .rowGap = 10,
     .rowStepAddsCoinWidth = true},
    {.y0Min = 220,
     .y0Max = 320,
     .columnGap = 10,
     .grid = kSquareFull,
     .rowGap = 10,
     .rowStepAddsCoinWidth = true},
    {.y0Min = 220,
     .y0Max = 320,
     .columnGap = 20,
     .grid = kDiamondFull,
     .rowGap = 20,
     .rowStepAddsCoinWidth = true},
}};

// The caller must have made sure that the root clip exists. The height and the count are drawn
// once for the whole wave, so its shape stays intact wherever it appears.
void layOutCoins(const CoinPatternLayout& layout) {
    const auto root = ZPGameUtils::thisTimeline();
    ZPGameVars& vars = ZPGameVars::getInstance();
    const double stageWidth = ZPGameUtils::zpStageWidth();
    const int y0 = MyUtil::getRandom(layout.y0Min, layout.y0Max);
    const bool isGrid = !layout.grid.empty();
    const int count = isGrid ? static_cast<int>(layout.grid.size())
                             : MyUtil::getRandom(layout.minCount, layout.maxCount);
    for (int i = 0; i < count; ++i) {
        const auto coin = createItem("Coin");
        // If creation fails part-way, the coins made so far stay on the stage and in the list.
        if (!coin) return;
        root->addChild(coin);
        vars.listItemsCoins.push_back(coin);
        const double w = coin->width();
        const CoinCell cell = isGrid ? layout.grid[i] : CoinCell{i, 0};
        // With a coin 40 wide, a square's rows lie 10 + 40 = 50 apart, while the diamond outline
        // adds no width and keeps its rows 40 apart whatever the coin's size.
        const double rowStep = layout.rowGap + (layout.rowStepAddsCoinWidth ? w : 0);
        // For a line, the rope's coin 12 takes step 12 % 10 = 2, which is -2, and so sits 80
        // pixels above y0.
        const double lift = isGrid ? cell.row * rowStep : layout.offset(i);
        // Column 0 starts at the stage width and later columns lie beyond it. With a gap of 20 and
        // a coin 40 wide, column 3 is 180 pixels further right.
        coin->setPosition(stageWidth + cell.column * (layout.columnGap + w), y0 + lift);
        ZPGameFeedback::startCoinTurn(*coin, i);
    }
}

}  // namespace

void ZPGameInitializers::initItemListsAndTimersGenerator() {
    removeAllItemsFromGameStage();
    ZPGameVars& vars = ZPGameVars::getInstance();
    platform::TimerManager& timers = platform::current::timers();
    // The timer is taken by reference, so the pointer held in the game variables is itself
    // replaced.
    const auto renew = [&timers](std::shared_ptr<platform::Timer>& timer, int delayMs,
                                 void (*spawner)()) {
        // The old timer is stopped and loses its handler first; otherwise one still running could
        // go on spawning beside its replacement.
        if (timer) {
            timer->stop();
            timer->onTick(nullptr);
        }
        // Nothing here starts the new timer, so no item appears until other code does.
        timer = timers.create(delayMs);
        timer->onTick(spawner);
    };
    renew(vars.timerCreateEnemy1, ZPGameVars::enemy1CreationDelay, createItemEnemy1);
    renew(vars.timerCreateEnemy2, ZPGameVars::enemy2CreationDelay, createItemEnemy2);
    renew(vars.timerCreateCoin, ZPGameVars::coinCreationDelay, createItemCoin);
}

void ZPGameInitializers::createItemEnemy1() {
    if (!spawningAllowed()) return;
    const auto enemy = createItem("Enemy1");
    if (!enemy) return;
    ZPGameVars::getInstance().listItemsEnemy1.push_back(enemy);
    enemy->setScale(kEnemy1Scale);
    enemy->setX(zpStageWidth());
    // Aimed at the hero's band: just above the band or just below it when the hero is there.
    const auto hero = zpHeroPlayer();
    // Without a hero the top of the band stands in for his height, which leads to the last branch,
    // a random place in the band.
    const double heroY = hero ? hero->y() : kSpawnBandTop;
    if (heroY < kSpawnBandTop) {
        // Drawn from the 100-pixel strip that the band leaves out, so an enemy can also appear
        // level with a hero who stays close to the limit.
        enemy->setY(ZPGameVars::maxLimitY + MyUtil::getRandom(0, 100));
    } else if (heroY > kSpawnBandBottom) {
        enemy->setY(ZPGameVars::bottomGameOverLimitY - MyUtil::getRandom(0, 100));
    } else {
        enemy->setY(spawnBandHeight());
    }
    // The look depends on the current theme, which supplies the frame number.
    enemy->gotoAndStop(ZPThemeManager::getInstance().getEnemy1FrameIndex());
    enemy->zpSpeed = MyUtil::getRandom(3, 5);
    thisTimeline()->addChild(enemy);
    // Called after addChild, so the new item is already among the children when the scene is
    // reordered.
    ZPGameUI::updateZindexScene();
}

// Starts with x in the last 100 pixels before the right edge, for example 700 to 800 on a stage
// 800 wide, and draws its speed from 2 to 4 where Enemy1 uses 3 to 5.
void ZPGameInitializers::createItemEnemy2() {
    if (!spawningAllowed()) return;
    const auto enemy = createItem("Enemy2");
    if (!enemy) return;
    ZPGameVars::getInstance().listItemsEnemy2.push_back(enemy);
    enemy->gotoAndStop(ZPThemeManager::getInstance().getEnemy2FrameIndex());
    enemy->zpSpeed = MyUtil::getRandom(2, 4);
    thisTimeline()->addChild(enemy);
    // It rises from the bottom edge.
    enemy->setPosition(MyUtil::getRandom(zpStageWidth() - kEnemy2SpawnWidth, zpStageWidth()),
                       zpStageHeight());
    ZPGameUI::updateZindexScene();
}

void ZPGameInitializers::createItemCoin() {
    if (!spawningAllowed()) return;
    // The pattern numbers run from 1 to 16 without a gap, so a number drawn between the first and
    // the last names a layout.
    createCoinPattern(MyUtil::getRandom(COIN_PATTERN_STRAIGHT_LINE, COIN_PATTERN_DIAMOND_FULL));
}

void ZPGameInitializers::createCoinPattern(int pattern) {
    // The range is checked before the number becomes an index: pattern 16 reads entry 15, while 0
    // and 17 create nothing. The state of the run is tested here too, since callers may skip
    // createItemCoin.
    if (!spawningAllowed() || pattern < 1 || pattern > static_cast<int>(kCoinPatterns.size())) {
        return;
    }
    layOutCoins(kCoinPatterns[pattern - 1]);
    ZPGameUI::updateZindexScene();
}

void ZPGameInitializers::createDiamond(double startingCoordX, double startingCoordY) {
    if (!spawningAllowed()) return;
    const auto diamond = createItem("Diamond");
    if (!diamond) return;
    // Both branches below must clear this: the entry at the edge does so at once, the flight only
    // when it completes.
    diamond->zpLocked = true;
    ZPGameVars::getInstance().listItemsDiamonds.push_back(diamond);
    thisTimeline()->addChild(diamond);
    if (startingCoordX > 0 && startingCoordY > 0) {
        // From the place of the kill to the right edge; out of reach until it gets there.
        diamond->setPosition(startingCoordX, startingCoordY);
        platform::TweenOptions flyIn;
        // Held weakly, so the callback does not keep a removed diamond alive; if it is gone by
        // then, there is nothing to unlock.
        flyIn.onComplete = [weak = std::weak_ptr<ZPStageItem>(diamond)] {
            if (const auto arrived = weak.lock()) arrived->zpLocked = false;
        };
        // On a stage 800 wide, a diamond 40 wide ends at x = 800 - 40 - 10 = 750, at a height
        // newly drawn from the band.
        platform::current::tweens().to(
            diamond, kDiamondFlyInSeconds,
            {{platform::TweenProperty::X, zpStageWidth() - diamond->width() - kDiamondRightMargin},
             {platform::TweenProperty::Y, spawnBandHeight()}},
            std::move(flyIn));
    } else {
        diamond->setPosition(zpStageWidth(), spawnBandHeight());
        diamond->zpLocked = false;
    }
    ZPGameUI::updateZindexScene();
}

void ZPGameInitializers::createTreasureChest() {
    if (!spawningAllowed()) return;
    const auto chest = createItem("TreasureChest");
    if (!chest) return;
    ZPGameVars::getInstance().listItemsTreasureChest.push_back(chest);
    chest->setPosition(zpStageWidth(), spawnBandHeight());
    thisTimeline()->addChild(chest);
    ZPGameUI::updateZindexScene();
}

// The clip is read only for its position and no pointer to it is kept, so the caller may remove it
// afterwards.
void ZPGameInitializers::createEnemyExplosion(const platform::DisplayObject* clip) {
    if (!clip || !spawningAllowed()) return;
    const auto explosion = createItem("ExplosionEnemy");
    if (!explosion) return;
    explosion->setPosition(clip->x(), clip->y());
    ZPGameVars::getInstance().listItemsExplosions.push_back(explosion);
    explosion->gotoAndStop(ZPThemeManager::getInstance().getExplosionEnemyFrameIndex());
    // Neither kind of explosion asks for a reorder, so it keeps the place addChild gives it until
    // something else reorders the scene.
    thisTimeline()->addChild(explosion);
    ZPGlobal::getInstance().playSound("snd_enemy_explosion", kEnemyExplosionVolume);
}

void ZPGameInitializers::createCatExplosion() {
    // Called right after the death, when the run is no longer in play.
    if (ZPGlobal::getInstance().game_paused || !thisTimeline()) return;
    const auto hero = zpHeroPlayer();
    // The explosion takes its place from the hero, so without one none is created.
    const auto explosion = hero ? createItem("ExplosionCat") : nullptr;
    if (!explosion) return;
    // Shifted up and left by 50: a hero at (200, 300) puts the explosion at (150, 250).
    explosion->setPosition(hero->x() - kCatExplosionOffset, hero->y() - kCatExplosionOffset);
    ZPGameVars::getInstance().listItemsExplosions.push_back(explosion);
    thisTimeline()->addChild(explosion);
}
