#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ZPGameUtils.h"
#include "game/ZPStageItem.h"
#include "platform/display/DisplayObject.h"

// One weapon the hero can carry.
struct ZPWeaponInfo {
    int zp_cnt_bullet_for_weapon = 1;
    std::string zp_cls_finger_on;
    std::string zp_cls_finger_off;
    std::string zpBulletClassname;
    int zpWeaponIx = 0;
    int zpShootSpeedStep = 0;
    bool zpDestroyable = true;
    bool zpTargetingMode = false;
    std::shared_ptr<ZPStageItem> zpTargetedEnemy;
};

// The three weapons, the player's persisted choice, firing and the flight of the bullets.
class ZPWeaponManager : public ZPGameUtils {
public:
    static constexpr int DEFAULT_SELECTED_WEAPON_IX = 0;
    static constexpr const char* STORE_KEY = "zp_cfg_weapons";
    static constexpr const char* STORE_ENTRY_SELECTED = "zp_selected_weapon";

    static const std::vector<ZPWeaponInfo>& getWeaponsInfo();

    // The selected weapon, 0 to 2; a stored value out of range reads as weapon 0.
    static int getCurrentWeaponIndex();
    // Selects and persists; false, changing nothing, for an index outside 0 to 2.
    static bool setCurrentWeaponIndex(int index);

    // Bullets paid per shot of that weapon (the selected one when negative); 1 without a record.
    static int getRequiredBulletsCountForShoot(int customIndex = -1);

    // A new image of the selected weapon for finger 0, or null without a record.
    static std::shared_ptr<platform::DisplayObject> getCurrentImageFingerprintOn();
    static std::shared_ptr<platform::DisplayObject> getCurrentImageFingerprintOff();

    // Whether a shot would leave the hero now; a tap must not pay for one that would not.
    static bool canShootBullet();
    // Fires one bullet of the selected weapon; false when none left (paused game, no record).
    static bool shootBullet();

    // With some bullets but fewer than the selected weapon costs, falls back to weapon 0. True
    // when the count pays for a shot of the weapon then selected.
    static bool applyLowBulletsFallback(int bulletCount);

    // One frame of every bullet in flight: moving, homing, leaving the stage and hitting.
    // onEnemyShot gets each enemy a bullet destroyed, after it left play.
    static void moveShootedBullets(
        const std::function<void(const std::shared_ptr<ZPStageItem>&)>& onEnemyShot = nullptr);

private:
    static const ZPWeaponInfo* weaponRecord(int index);
    static std::shared_ptr<platform::DisplayObject> createFromLibrary(const std::string& name);
    static void removeBullet(const std::shared_ptr<ZPStageItem>& bullet);
    static void steerHomingBullet(ZPStageItem& bullet);

    // The selection read from the store, -1 until it is read; kept by the game session.
    static int& cachedWeaponIndex();
};
