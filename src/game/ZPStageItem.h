#pragma once

#include <array>
#include <memory>

#include "platform/display/Clip.h"
#include "platform/display/Library.h"

// An item of a run on the root clip (an enemy, coin, diamond, chest, explosion or bullet): the
// library clip with the fields the run's rules keep on it.
class ZPStageItem : public platform::Clip {
public:
    // The library classes whose instances are items of a run.
    static constexpr std::array<const char*, 10> LIBRARY_CLASSES{
        "Enemy1",         "Enemy2",       "Coin",    "Diamond", "TreasureChest",
        "ExplosionEnemy", "ExplosionCat", "Weapon1", "Weapon2", "Weapon3"};
    // Makes the library create these classes as items.
    static void bindLibraryClasses(platform::Library& library);

    // Enemies: own speed in pixels per frame (leftward for kind 1, upward for kind 2).
    int zpSpeed = 0;
    // Enemies: a homing bullet has chosen this one.
    bool targetedByBullet = false;
    // Diamonds: still flying in from the place of a kill.
    bool zpLocked = false;

    // Bullets: copies of their weapon's record.
    int zpWeaponIx = 0;
    int zpShootSpeedStep = 0;
    bool zpDestroyable = false;
    bool zpTargetingMode = false;
    // Bullets: the enemy a homing bullet steers at, or none.
    std::shared_ptr<ZPStageItem> zpTargetedEnemy;
};
