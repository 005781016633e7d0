#pragma once

#include <memory>

#include "game/ZPGameUtils.h"
#include "game/ZPStageItem.h"
#include "platform/events/Event.h"

// The life of a run (start, countdown, play, pause, death, continue, close), the handlers of the
// in-game controls, the frame loop, the rare rewards of a run and the menu's tap routing.
class ZPGameEvents : public ZPGameUtils {
public:
    // Transitions of a run.
    static void START();
    static void CONTINUE_FROM_LAST_DEAD_POINT();
    static void GAME_OVER();
    static void CLOSE_GAME_SESSION();
    static void prepareForGame(bool skipListAndTimerInitialization = false);
    static void suspendCurrentGameSession();
    static void closeCurrentGameSession();

    // Steering: a touch entering and leaving the touch layer.
    static void DOWN();
    static void UP();

    // In-game controls and application notifications.
    static void onClickPauseResumeGame();
    static void onClickToggleSound();
    static void onClickLeaveGame();
    static void onClickContinuePlayingUsingLife();
    static void onApplicationStateDeactivated();
    static void onThemeChanged();

    // One frame of a run.
    static void FRAME();

    // Rare rewards: a diamond after a kill, a chest at a level-up, an item from a chest.
    static void generateDiamondIfNeeded(const platform::DisplayObject* enemy);
    static void generateTreasureChestIfNeeded();
    static void generateItemForTreasureChest();
    // The icons of chest items still flying into their counters leave the stage (the items
    // stay counted): the home page's start stops every tween, so their landing would never
    // take them off.
    static void removeFlyingChestItemIcons();

    // Menu: taps on the menu clip routed by the tapped button's name, and the score panel.
    static void onMessTouched(const platform::Event& e);
    static void onGameMenuFramePageChanged();
};
