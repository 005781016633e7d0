// Placeholder bodies while the real ones are written.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "game/ZPGameInitializers.h"

void ZPGameInitializers::bindLibraryClasses(platform::Library& library) {}
void ZPGameInitializers::gameInit() {}
void ZPGameInitializers::initItemListsAndTimersGenerator() {}
void ZPGameInitializers::initializeInGameGlyphAndCounterLabels() {}
void ZPGameInitializers::setUpdateGameThemeMusic(double volume) {}
void ZPGameInitializers::createItemEnemy1() {}
void ZPGameInitializers::createItemEnemy2() {}
void ZPGameInitializers::createItemCoin() {}
void ZPGameInitializers::createCoinPattern(int pattern) {}
void ZPGameInitializers::createDiamond(double startingCoordX, double startingCoordY) {}
void ZPGameInitializers::createTreasureChest() {}
void ZPGameInitializers::createEnemyExplosion(const platform::DisplayObject* clip) {}
void ZPGameInitializers::createCatExplosion() {}
void ZPGameInitializers::removeAllItemsFromGameStage() {}
void ZPGameInitializers::removeAllEnemy1() {}
void ZPGameInitializers::removeAllEnemy2() {}
void ZPGameInitializers::removeAllCoins() {}
void ZPGameInitializers::removeAllDiamonds() {}
void ZPGameInitializers::removeAllExplosions() {}
void ZPGameInitializers::removeAllShootedBullets() {}
void ZPGameInitializers::removeAllTreasureChests() {}
void ZPGameInitializers::resetForTests() {}
