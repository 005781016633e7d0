#pragma once

#include "game/ZPGameUtils.h"
#include "platform/display/Clip.h"

// Signs that an action happened, presentation only: they change no count, list, timer or stored
// value and move no named piece of the stage in the stacking order, and each one takes itself
// off the stage when it has played (ZPFrameEffect).
class ZPGameFeedback : public ZPGameUtils {
public:
    // A small sparkle where the hero picks an item up (a coin, a diamond, a chest), drawn just
    // above the hero.
    static void sparkleAt(const platform::DisplayObject& pickedItem);
    // The score counter shows `score`: when it grew, the counter flashes and bounces a little.
    static void scoreShown(int score);
    // A power has just switched on: the cat flashes.
    static void flashHero();
    // The coins of a wave spin out of step: the i-th coin starts its turn at a page of its own.
    static void startCoinTurn(platform::Clip& coin, int indexInWave);
};
