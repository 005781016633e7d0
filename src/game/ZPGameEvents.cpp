// Placeholder bodies while the real ones are written.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "game/ZPGameEvents.h"

void ZPGameEvents::START() {}
void ZPGameEvents::CONTINUE_FROM_LAST_DEAD_POINT() {}
void ZPGameEvents::GAME_OVER() {}
void ZPGameEvents::CLOSE_GAME_SESSION() {}
void ZPGameEvents::prepareForGame(bool skipListAndTimerInitialization) {}
void ZPGameEvents::suspendCurrentGameSession() {}
void ZPGameEvents::closeCurrentGameSession() {}
void ZPGameEvents::DOWN() {}
void ZPGameEvents::UP() {}
void ZPGameEvents::onClickPauseResumeGame() {}
void ZPGameEvents::onClickToggleSound() {}
void ZPGameEvents::onClickLeaveGame() {}
void ZPGameEvents::onClickContinuePlayingUsingLife() {}
void ZPGameEvents::onApplicationStateDeactivated() {}
void ZPGameEvents::onThemeChanged() {}
