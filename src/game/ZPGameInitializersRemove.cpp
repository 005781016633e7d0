/*
 * Takes spawned items off the stage, one list of the game variables at a time. Each public remover
 * hands its list to removeAll, which detaches the items from their parents and then drops the
 * list's references; removeAllItemsFromGameStage runs the seven removers in turn.
 */
#include "game/ZPGameInitializers.h"
#include "game/ZPGameVars.h"

namespace {

// Every item still on stage leaves it with its animations stopped; the list starts afresh.
void removeAll(ZPGameVars::ItemList& list) {
    for (const auto& item : list) {
        // An empty entry or an item that already left its parent needs no detaching; the reset
        // below still drops it.
        if (!item || !item->parent()) continue;
        item->stopAll();
        item->parent()->removeChild(item.get());
    }
    // Replaced only after the loop, which is still walking the list.
    list = ZPGameVars::ItemList();
}

}  // namespace

void ZPGameInitializers::removeAllItemsFromGameStage() {
    removeAllEnemy1();
    removeAllEnemy2();
    removeAllExplosions();
    removeAllShootedBullets();
    removeAllCoins();
    removeAllDiamonds();
    removeAllTreasureChests();
}

void ZPGameInitializers::removeAllEnemy1() {
    removeAll(ZPGameVars::getInstance().listItemsEnemy1);
}

void ZPGameInitializers::removeAllEnemy2() {
    removeAll(ZPGameVars::getInstance().listItemsEnemy2);
}

void ZPGameInitializers::removeAllCoins() {
    removeAll(ZPGameVars::getInstance().listItemsCoins);
}

void ZPGameInitializers::removeAllDiamonds() {
    removeAll(ZPGameVars::getInstance().listItemsDiamonds);
}

void ZPGameInitializers::removeAllExplosions() {
    removeAll(ZPGameVars::getInstance().listItemsExplosions);
}

void ZPGameInitializers::removeAllShootedBullets() {
    removeAll(ZPGameVars::getInstance().listItemsShootedBullets);
}

void ZPGameInitializers::removeAllTreasureChests() {
    removeAll(ZPGameVars::getInstance().listItemsTreasureChest);
}
