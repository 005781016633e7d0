/*
 * Opens the four menu pages, all of them pages of one menu clip. An operation raises the clip,
 * switches its page, lets the page's manager prepare it where one is used, makes the clip visible
 * and then reports. When the menu clip is missing, only the raising and showing are skipped.
 */
#include "game/ZPGameUI.h"
#include "game/ZPGlobal.h"
#include "game/ZPHomePageManager.h"
#include "game/ZPHowToPlayManager.h"
#include "game/ZPSettingsManager.h"
#include "utility/ZPGoogleAnalytics.h"

namespace {

// Brings the menu clip up on a page; the page's manager is restarted by the caller.
void switchMenuPage(int page) {
    ZPGameUtils::bringClipToFront(ZPGameUtils::zpGameMenu());
    ZPGlobal::getInstance().gotoPage(page);
}

}  // namespace

void ZPGameUI::showHomePage(bool trackOnGA) {
    switchMenuPage(ZPGlobal::ZP_FRAME_HOME_PAGE);
    ZPHomePageManager::getInstance().refreshPage();
    // The clip is made visible only after the page has been switched and refreshed.
    if (const auto menu = zpGameMenu()) menu->setVisible(true);
    if (trackOnGA) ZPGoogleAnalytics::getInstance().trackView(ZPGlobal::GA_VIEW_HOME_PAGE);
}

void ZPGameUI::showNewGamePage() {
    switchMenuPage(ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    if (const auto menu = zpGameMenu()) menu->setVisible(true);
    ZPGoogleAnalytics& analytics = ZPGoogleAnalytics::getInstance();
    analytics.trackView(ZPGlobal::GA_VIEW_NEW_GAME_PAGE);
    // Each call also reports a game over with the current playerScore, so call this once per
    // finished run and before the score is cleared.
    analytics.trackEvent(ZPGlobal::GA_EVENT_CATEGORY_GAME, ZPGlobal::GA_EVENT_ACTION_GAME_OVER,
                         ZPGlobal::GA_EVENT_ACTION_LABEL_SCORE,
                         ZPGlobal::getInstance().playerScore);
}

void ZPGameUI::showInstruction() {
    switchMenuPage(ZPGlobal::ZP_FRAME_HOW_TO_PAGE);
    ZPHowToPlayManager& manager = ZPHowToPlayManager::getInstance();
    // The reset comes before the start, so a second visit does not carry on from where the first
    // one stopped.
    manager.resetAll();
    manager.startHowToPlayPage();
    if (const auto menu = zpGameMenu()) menu->setVisible(true);
    ZPGoogleAnalytics::getInstance().trackView(ZPGlobal::GA_VIEW_HOW_TO_PAGE);
}

void ZPGameUI::showMainSettings() {
    switchMenuPage(ZPGlobal::ZP_FRAME_SETTINGS_PAGE);
    ZPSettingsManager& manager = ZPSettingsManager::getInstance();
    manager.resetAll();
    manager.startSettingsPage();
    if (const auto menu = zpGameMenu()) menu->setVisible(true);
    ZPGoogleAnalytics::getInstance().trackView(ZPGlobal::GA_VIEW_SETTINGS_PAGE);
}
