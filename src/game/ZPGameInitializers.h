#pragma once

#include <memory>

#include "game/ZPGameInitState.h"
#include "game/ZPGameUtils.h"
#include "game/ZPStageItem.h"
#include "platform/display/Library.h"

// Prepares the game once at start-up, and creates and removes everything that shows up in a
// run: enemies of two kinds, coin waves, diamonds, treasure chests and explosions, each on the
// root clip and in its list of the game variables.
class ZPGameInitializers : public ZPGameUtils {
public:
    // The coin wave layouts, drawn by createItemCoin.
    static constexpr int COIN_PATTERN_STRAIGHT_LINE = 1;
    static constexpr int COIN_PATTERN_STRAIGHT_LINE_DUAL_GAP = 2;
    static constexpr int COIN_PATTERN_BOTTOM_UP = 3;
    static constexpr int COIN_PATTERN_BOTTOM_UP_DOUBLE = 4;
    static constexpr int COIN_PATTERN_TOP_BOTTOM = 5;
    static constexpr int COIN_PATTERN_TOP_BOTTOM_DOUBLE = 6;
    static constexpr int COIN_PATTERN_ZIGZAG = 7;
    static constexpr int COIN_PATTERN_ZIGZAG_DOUBLE_GAP = 8;
    static constexpr int COIN_PATTERN_ZIGZAG_2_1 = 9;
    static constexpr int COIN_PATTERN_ZIGZAG_2_2 = 10;
    static constexpr int COIN_PATTERN_ZIGZAG_2_3 = 11;
    static constexpr int COIN_PATTERN_ROPE = 12;
    static constexpr int COIN_PATTERN_DIAMOND = 13;
    static constexpr int COIN_PATTERN_SQUAR = 14;
    static constexpr int COIN_PATTERN_SQUAR_FULL = 15;
    static constexpr int COIN_PATTERN_DIAMOND_FULL = 16;

    // Makes the library create the game's own classes (items, controller, text fields); called
    // before the authored stage is built.
    static void bindLibraryClasses(platform::Library& library);

    // Once per game session, after the global object holds the root clip: labels, sound state, the
    // wiring of the in-game controls, the home page, the theme and its music.
    static void gameInit();
    // Clears the stage of items and gives the run new, stopped creation timers.
    static void initItemListsAndTimersGenerator();
    static void initializeInGameGlyphAndCounterLabels();
    // (Re)starts the theme's music, endless, at this playback volume.
    static void setUpdateGameThemeMusic(double volume = 0.14);

    // Spawners: each ignores its call while the run is paused or not in play.
    static void createItemEnemy1();
    static void createItemEnemy2();
    // A wave of a random pattern.
    static void createItemCoin();
    // A wave of the given pattern, its count and height drawn as that pattern draws them.
    static void createCoinPattern(int pattern);
    // At the place of a kill (both coordinates above 0) it flies in locked; else it enters at
    // the right edge, free at once.
    static void createDiamond(double startingCoordX = 0, double startingCoordY = 0);
    static void createTreasureChest();
    static void createEnemyExplosion(const platform::DisplayObject* clip);
    // Works also after the death; ignored only while paused.
    static void createCatExplosion();

    // Removers: every item of the list leaves the stage with its animations stopped.
    static void removeAllItemsFromGameStage();
    static void removeAllEnemy1();
    static void removeAllEnemy2();
    static void removeAllCoins();
    static void removeAllDiamonds();
    static void removeAllExplosions();
    static void removeAllShootedBullets();
    static void removeAllTreasureChests();

    // What gameInit leaves behind, kept by the game session.
    using State = ZPGameInitState;
};
