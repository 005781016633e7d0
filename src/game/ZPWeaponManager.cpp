/*
 * Holds the weapon table and the player's choice, and fires, steers and removes bullets. The
 * choice is a table position counted from 0, cached in the game session and kept in the store.
 * shootBullet copies the weapon's record onto a new item and places it both in the shared bullet
 * list and on the root clip. moveShootedBullets then advances each listed bullet, steers the
 * homing ones and reports the enemies hit, while removeBullet undoes both placements and releases
 * the bullet's target.
 */
#include "game/ZPWeaponManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "common/MyUtil.h"
#include "game/GameSession.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Log.h"
#include "platform/display/Library.h"

// A negative value means that no choice has been read or set yet.
int& ZPWeaponManager::cachedWeaponIndex() {
    return GameSession::current().weaponIndex;
}

namespace {

// Extra distance in front of the hero where a bullet appears while a power is on.
constexpr double kBulletOffset = 50;
constexpr double kBulletOffsetGodMode = 80;
constexpr double kBulletOffsetChargeAttack = 115;

bool isWeaponIndex(int index) {
    return index >= 0 && index < static_cast<int>(ZPWeaponManager::getWeaponsInfo().size());
}

}  // namespace

const std::vector<ZPWeaponInfo>& ZPWeaponManager::getWeaponsInfo() {
    // Built once and constant from then on, so the pointers that weaponRecord hands out stay
    // valid.
    static const std::vector<ZPWeaponInfo> weapons{
        {1, "Weapon1_fingerprint", "Weapon1_fingerprint_disabled", "Weapon1", 0, 5, true, false,
         nullptr},
        {2, "Weapon2_fingerprint", "Weapon2_fingerprint_disabled", "Weapon2", 1, 10, false, false,
         nullptr},
        {3, "Weapon3_fingerprint", "Weapon3_fingerprint_disabled", "Weapon3", 2, 5, true, true,
         nullptr},
    };
    return weapons;
}

int ZPWeaponManager::getCurrentWeaponIndex() {
    if (cachedWeaponIndex() >= 0) return cachedWeaponIndex();
    auto& store = ZPGlobal::getInstance().sharedGameObj;
    // Answered without filling the cache, so a call made once the store exists still reads the
    // saved choice.
    if (!store) return DEFAULT_SELECTED_WEAPON_IX;
    nlohmann::json& data = store->data();
    nlohmann::json& config = data[STORE_KEY];
    if (!config.is_object()) config = nlohmann::json::object();
    const auto entry = config.find(STORE_ENTRY_SELECTED);
    if (entry == config.end()) {
        config[STORE_ENTRY_SELECTED] = DEFAULT_SELECTED_WEAPON_IX;
        store->flush();
    } else if (entry->is_number_integer() && isWeaponIndex(entry->get<int>())) {
        cachedWeaponIndex() = entry->get<int>();
    }
    // An entry that is not an integer or lies outside the table leaves the cache negative; the
    // default is then answered and the entry is not overwritten.
    return cachedWeaponIndex() >= 0 ? cachedWeaponIndex() : DEFAULT_SELECTED_WEAPON_IX;
}

bool ZPWeaponManager::setCurrentWeaponIndex(int index) {
    if (!isWeaponIndex(index)) return false;
    auto& store = ZPGlobal::getInstance().sharedGameObj;
    // Without a store the choice still takes effect, but lasts no longer than the session.
    if (store) {
        nlohmann::json& config = store->data()[STORE_KEY];
        if (!config.is_object()) config = nlohmann::json::object();
        config[STORE_ENTRY_SELECTED] = index;
        store->flush();
    }
    cachedWeaponIndex() = index;
    return true;
}

const ZPWeaponInfo* ZPWeaponManager::weaponRecord(int index) {
    return isWeaponIndex(index) ? &getWeaponsInfo()[static_cast<std::size_t>(index)] : nullptr;
}

// A negative index asks about the current weapon; an index past the table costs 1.
int ZPWeaponManager::getRequiredBulletsCountForShoot(int customIndex) {
    const ZPWeaponInfo* weapon =
        weaponRecord(customIndex < 0 ? getCurrentWeaponIndex() : customIndex);
    return weapon ? weapon->zp_cnt_bullet_for_weapon : 1;
}

std::shared_ptr<platform::DisplayObject> ZPWeaponManager::createFromLibrary(
    const std::string& name) {
    return platform::current::library().create(name);
}

std::shared_ptr<platform::DisplayObject> ZPWeaponManager::getCurrentImageFingerprintOn() {
    const ZPWeaponInfo* weapon = weaponRecord(getCurrentWeaponIndex());
    return weapon ? createFromLibrary(weapon->zp_cls_finger_on) : nullptr;
}

std::shared_ptr<platform::DisplayObject> ZPWeaponManager::getCurrentImageFingerprintOff() {
    const ZPWeaponInfo* weapon = weaponRecord(getCurrentWeaponIndex());
    return weapon ? createFromLibrary(weapon->zp_cls_finger_off) : nullptr;
}

// Checks everything that shootBullet later uses without a test of its own: the weapon record, the
// hero and the root clip.
bool ZPWeaponManager::canShootBullet() {
    return !ZPGlobal::getInstance().game_paused && weaponRecord(getCurrentWeaponIndex()) &&
           zpHeroPlayer() && thisTimeline();
}

bool ZPWeaponManager::shootBullet() {
    if (!canShootBullet()) return false;
    const ZPWeaponInfo& weapon = *weaponRecord(getCurrentWeaponIndex());
    // The cast succeeds when the library creates this class as a ZPStageItem, which
    // ZPStageItem::bindLibraryClasses arranges; it must have run before the first shot.
    auto bullet =
        std::dynamic_pointer_cast<ZPStageItem>(createFromLibrary(weapon.zpBulletClassname));
    if (!bullet) return false;
    bullet->zpWeaponIx = weapon.zpWeaponIx;
    bullet->zpShootSpeedStep = weapon.zpShootSpeedStep;
    bullet->zpDestroyable = weapon.zpDestroyable;
    bullet->zpTargetingMode = weapon.zpTargetingMode;
    bullet->zpTargetedEnemy = weapon.zpTargetedEnemy;
    ZPGameVars::getInstance().listItemsShootedBullets.push_back(bullet);
    thisTimeline()->addChild(bullet);

    double offset = kBulletOffset;
    // The hooks are optional, so each is tested before it is called. With both powers on, the
    // charge attack decides and the offset is 115.
    if (hooks().chargeAttackOn && hooks().chargeAttackOn()) {
        offset = kBulletOffsetChargeAttack;
    } else if (hooks().godModeOn && hooks().godModeOn()) {
        offset = kBulletOffsetGodMode;
    }
    const auto hero = zpHeroPlayer();
    // With no power on, a bullet 20 high fired by a hero at (100, 300) appears at (150, 305).
    bullet->setPosition(hero->x() + offset, hero->y() - bullet->height() / 2 + 15);
    // The new bullet lies on top of everything until the scene is ordered again.
    if (hooks().reorderScene) hooks().reorderScene();
    ZPGlobal::getInstance().playSound(std::string("snd_shoot"), 0.1, 10);
    return true;
}

bool ZPWeaponManager::applyLowBulletsFallback(int bulletCount) {
    int cost = getRequiredBulletsCountForShoot();
    // With 1 bullet left and a weapon that costs 2, the default weapon is chosen and stored, and
    // the answer then depends on its cost. With no bullets at all the choice is kept. Nothing is
    // deducted here.
    if (bulletCount > 0 && bulletCount < cost) {
        setCurrentWeaponIndex(DEFAULT_SELECTED_WEAPON_IX);
        cost = getRequiredBulletsCountForShoot(DEFAULT_SELECTED_WEAPON_IX);
        platform::log("Switched to default weapon due low bullets");
    }
    return bulletCount >= cost;
}

void ZPWeaponManager::removeBullet(const std::shared_ptr<ZPStageItem>& bullet) {
    auto& bullets = ZPGameVars::getInstance().listItemsShootedBullets;
    // Erasing shifts the elements of the list, so the argument must not be a reference to one of
    // them; moveShootedBullets passes pointers from its own copy.
    bullets.erase(std::remove(bullets.begin(), bullets.end(), bullet), bullets.end());
    if (bullet->parent()) bullet->parent()->removeChild(bullet.get());
    if (bullet->zpTargetedEnemy) {
        // Takes back the mark that steerHomingBullet set, since this bullet no longer pursues the
        // enemy.
        bullet->zpTargetedEnemy->targetedByBullet = false;
        bullet->zpTargetedEnemy.reset();
    }
}

void ZPWeaponManager::steerHomingBullet(ZPStageItem& bullet) {
    if (const auto target = bullet.zpTargetedEnemy) {
        bullet.setRotation(MyUtil::getAngle({bullet.x(), bullet.y()}, {target->x(), target->y()}));
        // Closes a tenth of the vertical gap at each call: from 200 towards a target at 100 the
        // bullet goes to 190, then 181.
        bullet.setY(bullet.y() - (bullet.y() - target->y()) * 0.1);
        if (bullet.x() >= target->x()) {
            // A bullet level with its target or past it is pulled back. At a speed of 5 and a gap
            // of 50 that is 10 + 4 = 14 pixels, more than the 5 it has just moved forward.
            bullet.setX(bullet.x() -
                        (bullet.zpShootSpeedStep * 2 + std::abs(target->x() - bullet.x()) * 0.08));
        }
    }
    // A target found here is steered at from the next call on; without one the bullet flies level.
    if (!bullet.zpTargetedEnemy) {
        if (auto enemy = getMostClosedEnemyToObject(&bullet, false, true)) {
            enemy->targetedByBullet = true;
            bullet.zpTargetedEnemy = std::move(enemy);
        } else {
            bullet.setRotation(0);
        }
    }
}

void ZPWeaponManager::moveShootedBullets(
    const std::function<void(const std::shared_ptr<ZPStageItem>&)>& onEnemyShot) {
    if (ZPGlobal::getInstance().game_paused) return;
    auto& bullets = ZPGameVars::getInstance().listItemsShootedBullets;
    // A snapshot: bullets leave the list while it is walked.
    const ZPGameVars::ItemList inFlight = bullets;
    for (const auto& bullet : inFlight) {
        // Handling an earlier bullet, or the callback for its hit, may have removed this one
        // already.
        if (std::find(bullets.begin(), bullets.end(), bullet) == bullets.end()) continue;
        bullet->setX(bullet->x() + bullet->zpShootSpeedStep);
        // Tested before steering, so a bullet that has left the stage on the right is not pulled
        // back by its target.
        if (bullet->x() > zpStageWidth()) {
            removeBullet(bullet);
            continue;
        }
        if (bullet->zpTargetingMode) steerHomingBullet(*bullet);
        const auto enemy = checkEnemyCollision(bullet.get(), true, true);
        if (!enemy) continue;
        // Removed before the callback runs, so the callback finds the list and the enemy's mark
        // already up to date. A bullet that is not destroyable flies on and can hit again.
        if (bullet->zpDestroyable) removeBullet(bullet);
        if (onEnemyShot) onEnemyShot(enemy);
    }
}
