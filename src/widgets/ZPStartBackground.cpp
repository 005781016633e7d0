#include "widgets/ZPStartBackground.h"

#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"

void ZPStartBackground::onCreated() {
    // Made with the stage, before the game has started, it keeps its first page.
    if (!ZPGlobal::exists()) return;
    gotoAndStop(ZPThemeManager::getInstance(ZPGlobal::getInstance().mainTimeLine)
                    .getStaticStartBackgroundFrameIndex());
}
