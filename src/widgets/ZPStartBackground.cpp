/*
 * Tries at creation and, while ZPGlobal does not exist, again at each frame; once it has asked,
 * asked_ ends the retries and the extra need for frames.
 */
#include "widgets/ZPStartBackground.h"

#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"

void ZPStartBackground::onCreated() {
    showChosenTheme();
}

void ZPStartBackground::advanceFrame() {
    Clip::advanceFrame();
    if (!asked_) showChosenTheme();
}

void ZPStartBackground::showChosenTheme() {
    if (!ZPGlobal::exists()) return;
    asked_ = true;
    refreshFrames();
    gotoAndStop(ZPThemeManager::getInstance(ZPGlobal::getInstance().mainTimeLine)
                    .getStaticStartBackgroundFrameIndex());
}
