/*
 * Moves a run between its states: started, paused, dead, continued with a life, and closed. Each
 * transition sets flags in ZPGlobal and ZPGameVars and drives the UI, the stage items and the
 * powers. Starting and continuing share prepareForGame and end in a countdown, whose callback
 * hands back the controls only if playerIsPlaying still holds. Both ways out of a run pass through
 * closeCurrentGameSession, and only CLOSE_GAME_SESSION goes on to update the records.
 */
#include "game/ZPGameEvents.h"

#include <string>

#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPHomePageManager.h"
#include "game/ZPThemeManager.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Log.h"
#include "platform/tween/Tweener.h"
#include "utility/ZPGoogleAnalytics.h"
#include "widgets/ZPFingerprint.h"

namespace {

void logTransition(const std::string& transition) {
    platform::log(">>>> >>>> >>>> >>>> >>>> " + transition);
}

ZPGlobal& global() {
    return ZPGlobal::getInstance();
}

ZPGameVars& vars() {
    return ZPGameVars::getInstance();
}

// The reloads stand still while the run does, so no power runs out behind a menu.
void pauseControllerReloads() {
    if (auto controller = ZPGameUtils::zpStageChild<ZPFingerprint>("gameFingerprint")) {
        controller->pauseAllRunningReloading();
    }
}

void trackPlaying(const char* action) {
    ZPGoogleAnalytics& analytics = ZPGoogleAnalytics::getInstance();
    analytics.trackView(ZPGlobal::GA_VIEW_PLAYING_PAGE);
    analytics.trackEvent(ZPGlobal::GA_EVENT_CATEGORY_GAME, action);
}

// The countdown plays over the hero, waiting at its start height, and the top bar.
void showHeroAndCounters() {
    if (const auto hero = ZPGameUtils::zpHeroPlayer()) hero->setVisible(true);
    ZPGameUI::showInGameTopBarItems(true);
}

// A stored best that is not a number is never beaten, as with the records themselves.
bool beatsStoredBestScore(int score) {
    const nlohmann::json& data = global().sharedGameObj->data();
    const auto found = data.find(ZPGlobal::ZP_INT_SRD_OBJ_KEY_MAX_SCORE);
    // Equalling the best is not beating it: with 100 stored, 100 gives false and 101 gives true.
    // With no stored entry the answer is false too.
    return found != data.end() && found->is_number() && score > found->get<double>();
}

}  // namespace

// Brings flags, menus, hero and theme to the state the countdown starts from. Passing true keeps
// the item lists and timers that already exist, as a continued run needs.
void ZPGameEvents::prepareForGame(bool skipListAndTimerInitialization) {
    ZPGlobal& g = global();
    g.game_paused = false;
    g.playerIsPlaying = true;
    const auto hero = zpHeroPlayer();
    // start_controls gives the hero its touches back.
    if (hero) hero->setMouseEnabled(false);

    ZPGameUI::hideAllUIElements();
    ZPGameUI::updateAllCountItems(true);
    ZPGameUI::updateDisplayedScore();

    if (!skipListAndTimerInitialization) ZPGameInitializers::initItemListsAndTimersGenerator();
    ZPGameUI::generateCloudsEntropy();

    if (const auto menu = zpGameMenu()) {
        menu->setVisible(false);
        ZPHomePageManager::getInstance().resetAll();
        menu->stopAll();
    }

    // A press still held when the last run ended would otherwise carry over into this one.
    vars().mouse_down = false;

    if (hero) {
        // A tween still running on the hero would move him off the start height set next.
        platform::current::tweens().killTweensOf(hero.get());
        hero->setY(ZPGameVars::startingHeroY);
    }

    ZPThemeManager& theme = ZPThemeManager::getInstance();
    const bool clouds = theme.showClouds();
    // The clouds are the stage children c1 to c5; one that is absent is passed over.
    for (int i = 1; i <= 5; ++i) {
        std::string name = "c";
        name += std::to_string(i);
        if (const auto cloud = zpStageChild(name)) cloud->setVisible(clouds);
    }
    theme.refreshBackgroundTheme();
    theme.refreshTextColorTheme();
}

void ZPGameEvents::START() {
    logTransition("START");
    ZPGlobal& g = global();
    g.increasePlayedTimes();

    // The counters are reset before prepareForGame, which updates the displayed score; in the
    // other order the last run's score would be shown.
    g.currentLevel = 1;
    g.playerScore = 0;
    g.traveledMeters = 0;
    g.avoidedEnemy1 = 0;
    g.avoidedEnemy2 = 0;
    vars().speed = 1;
    vars().speed_limit = ZPGameVars::base_speed_limit;

    trackPlaying(ZPGlobal::GA_EVENT_ACTION_NEW_PLAY);

    prepareForGame();
    // A new run starts without powers. A continued run skips this step and has them refreshed on
    // the hero after its countdown.
    ZPGamePowers::getInstance().disableAllPowerEffects();
    showHeroAndCounters();
    ZPGameUI::showCountDownToStart([] {
        // A run closed or left during the countdown must not get its controls back.
        if (!global().playerIsPlaying) return;
        ZPGameUI::enableFingerprint(true);
        ZPGameUI::start_controls();
    });
}

// Halts the run but leaves its items on the stage and its score in place, so that it can still be
// continued; closeCurrentGameSession does the clearing.
void ZPGameEvents::suspendCurrentGameSession() {
    global().playerIsPlaying = false;
    ZPGameUI::stop_controls();
    ZPGameUI::showPauseMenuButton(false);
    ZPGameUI::showGameFingerprint(false);
    pauseControllerReloads();
}

void ZPGameEvents::GAME_OVER() {
    logTransition("GAME OVER");
    suspendCurrentGameSession();
    ZPGameInitializers::createCatExplosion();
    global().playSound("snd_die", 0.07);
    // The life menu opens from the message's callback, and the run stays suspended meanwhile.
    ZPGameUI::show_info("Game over", [] { ZPGameUI::showContinueWithLifeMenu(true); });
}

// The life is paid before the run goes on: with 2 lives, 1 is stored first. With none left, or
// when the store refuses, the run stays suspended.
void ZPGameEvents::onClickContinuePlayingUsingLife() {
    ZPConsumableItemsManager& items = ZPConsumableItemsManager::getInstance();
    const int lives = items.getCountItemsLives(true);
    if (lives <= 0) return;
    if (!items.setCountItemsLives(lives - 1)) {
        platform::log("unable to decrease lives count of -1");
        return;
    }
    CONTINUE_FROM_LAST_DEAD_POINT();
}

void ZPGameEvents::CONTINUE_FROM_LAST_DEAD_POINT() {
    logTransition("CONTINUE GAME");
    // Enemies and bullets are cleared first, or the hero could come back among those that ended
    // the run.
    ZPGameInitializers::removeAllEnemy1();
    ZPGameInitializers::removeAllEnemy2();
    ZPGameInitializers::removeAllShootedBullets();

    prepareForGame(true);
    showHeroAndCounters();
    // Hiding the overlays resumed the reloads; they wait for the countdown too.
    pauseControllerReloads();

    ZPGameUI::showCountDownToStart([] {
        if (!global().playerIsPlaying) return;
        // Tracked after the countdown, so a run left in the meantime is not counted as continued.
        trackPlaying(ZPGlobal::GA_EVENT_ACTION_CONTINUE_WITH_LIFE);
        ZPGameUI::start_controls();
        ZPGamePowers::getInstance().refreshPowerEffectsOnHero();
    });
}

// Clears the stage but leaves score and records alone, so CLOSE_GAME_SESSION can still compare
// them afterwards.
void ZPGameEvents::closeCurrentGameSession() {
    global().playerIsPlaying = false;
    // A run left from its pause menu is over: nothing is paused on the menu pages.
    global().game_paused = false;
    ZPGameUI::hideAllUIElements();
    ZPGameInitializers::removeAllItemsFromGameStage();
    removeFlyingChestItemIcons();
    ZPGameUI::stop_controls();
    ZPGameUI::enableFingerprint(false);
}

void ZPGameEvents::CLOSE_GAME_SESSION() {
    logTransition("CLOSE GAME SESSION");
    closeCurrentGameSession();

    ZPGlobal& g = global();
    // Asked before the records change, while "max_score" still holds the old best.
    if (beatsStoredBestScore(g.playerScore)) g.sendHighscoreToGameCenter();

    g.updateMaxScoreIfNeeded(false);
    g.updateMaxTraveledMetersIfNeeded(false);
    g.updateMaxAvoidedEnemy1_IfNeeded(false);
    g.updateMaxAvoidedEnemy2_IfNeeded(false);
    // One flush after the four updates saves the records together.
    g.sharedGameObj->flush();

    ZPGameUI::showNewGamePage();
}

// Unlike CLOSE_GAME_SESSION, this way out neither compares nor saves the run's results.
void ZPGameEvents::onClickLeaveGame() {
    closeCurrentGameSession();
    ZPGameUI::showHomePage();
}

// A press during a pause is dropped. UP has no such test, so a finger lifted during a pause does
// not stay marked as down.
void ZPGameEvents::DOWN() {
    if (!global().game_paused) vars().mouse_down = true;
}

void ZPGameEvents::UP() {
    vars().mouse_down = false;
}

// One handler serves both directions: after the flip, either the pause menu or its button is
// shown, not both.
void ZPGameEvents::onClickPauseResumeGame() {
    ZPGlobal& g = global();
    g.game_paused = !g.game_paused;
    ZPGameUI::showPauseMenu(g.game_paused);
    ZPGameUI::showPauseMenuButton(!g.game_paused);
}

// Sets the pause instead of flipping it, so a run that was already paused is not resumed.
void ZPGameEvents::onApplicationStateDeactivated() {
    ZPGlobal& g = global();
    if (!g.playerIsPlaying) return;
    g.game_paused = true;
    ZPGameUI::showPauseMenuButton(false);
    ZPGameUI::showPauseMenu(true);
}

void ZPGameEvents::onClickToggleSound() {
    ZPGlobal& g = global();
    const bool enable = !g.isApplicationSoundEnabled();
    g.enableSound(enable);
    // Held in a local while `button`, a plain pointer to its child, is in use.
    const auto pauseMenu = zpStageChild<platform::Clip>("pauseMenu");
    auto* button =
        pauseMenu ? pauseMenu->child<platform::Clip>("btnPauseMenuToggleSound") : nullptr;
    // Frame 1 stands for sound on and frame 2 for sound off. Without the menu or button the
    // setting still changes.
    if (button) button->gotoAndStop(enable ? 1 : 2);
}

// Only the music is handled here; prepareForGame refreshes the background and text colours for the
// next run.
void ZPGameEvents::onThemeChanged() {
    ZPGameInitializers::setUpdateGameThemeMusic(0.14);
}
