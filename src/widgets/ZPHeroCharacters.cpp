#include "widgets/ZPHeroCharacters.h"

#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"

void ZPHeroCharacters::onCreated() {
    // Made with the stage, before the game has started, it keeps its first page.
    if (!ZPGlobal::exists()) return;
    gotoAndStop(
        ZPThemeManager::getInstance(ZPGlobal::getInstance().mainTimeLine).getHeroSkinIndex());
}
