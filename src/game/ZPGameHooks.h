#pragma once

#include <functional>

// How the game's rules (ZPGameUtils and the classes on it) reach the powers, the stored item counts
// and the top bar. Their owners fill the slots in when they come into being; an empty slot means
// that owner does not exist yet: no power is on, no count can be raised, nothing is shown.
struct ZPGameHooks {
    std::function<bool()> chargeAttackOn;
    std::function<bool()> godModeOn;
    // Adds one item of the award index's kind to its stored count; the new count, or -1
    // when it could not be written.
    std::function<int(int awardIndex)> raiseItemCount;
    // Shows every item counter from the counts in memory.
    std::function<void()> refreshItemCounters;
    // Shows the run's score.
    std::function<void()> refreshDisplayedScore;
    // Puts the scenery at the bottom and the hero, the controls and the frame on top.
    std::function<void()> reorderScene;
};
