#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ZPGameHooks.h"
#include "game/ZPStageItem.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"

// The static base of every game class: the root clip and its named children, the game speed,
// the collision tests, the random item award with its flying icon, and the bullets' targeting.
class ZPGameUtils {
public:
    // What addRandomItem awards, by the index it returns.
    static constexpr int ZP_AWARD_BULLETS = 0;
    static constexpr int ZP_AWARD_MAGNETS = 1;
    static constexpr int ZP_AWARD_COIN_GENERATORS = 2;
    static constexpr int ZP_AWARD_CHARGES = 3;
    static constexpr int ZP_AWARD_GOD_MODES = 4;
    static constexpr int ZP_AWARD_LIVES = 5;

    // Added to the game speed while the charge attack is on.
    static constexpr int burstChargeAttackSpeedIncrease = 6;

    // How these rules reach the powers, the item counts and the top bar.
    using Hooks = ZPGameHooks;
    static Hooks& hooks();

    // The root clip.
    static std::shared_ptr<platform::Clip> thisTimeline();
    // A named child of the root clip, if it is one of that class.
    template <class T = platform::DisplayObject>
    static std::shared_ptr<T> zpStageChild(const std::string& name) {
        const auto root = thisTimeline();
        platform::DisplayObject* child = root ? root->getChildByName(name) : nullptr;
        return child ? std::dynamic_pointer_cast<T>(child->shared_from_this()) : nullptr;
    }
    // The world's speed, with the charge attack's burst while it is on.
    static double gameSpeed();
    static int zpStageWidth();
    static int zpStageHeight();
    static std::shared_ptr<platform::Clip> zpGameMenu();
    static std::shared_ptr<platform::Clip> zpHeroPlayer();

    // Puts the object on top of its siblings; an object without a parent stays as it is.
    static void bringClipToFront(const std::shared_ptr<platform::DisplayObject>& obj);
    // The hero shows the skin of that page.
    static void zpChangeHeroPlayerFrame(int frameIndex);

    // Adds one random consumable item to the stored counts: the award index, or -1 when the
    // count could not be written.
    static int addRandomItem(bool updateDisplayedItemCounters = true);
    // Flies a new icon on top of the root clip: it grows, then moves into toElement, then
    // onFinish gets it and it leaves the root clip (unless told to stay).
    static void animationAddElement(
        const std::shared_ptr<platform::DisplayObject>& newElement,
        const std::shared_ptr<platform::DisplayObject>& toElement,
        std::function<void(const std::shared_ptr<platform::DisplayObject>&)> onFinish = nullptr,
        bool removeElementOnFinish = true);

    // 0: no contact; 1: the hit box touches (the hero dies); 2: the charge shield touches (the
    // target is destroyed). Only while a run is in play.
    static int checkHeroCollision(const platform::DisplayObject* targetObject);
    // The first enemy (kind 1 in creation order, then kind 2) whose box touches the subject's;
    // optionally removed from play and scored.
    static std::shared_ptr<ZPStageItem> checkEnemyCollision(
        const platform::DisplayObject* subjectObj, bool removeEnemyOnHit = false,
        bool increasePointsScoreOnHit = false);

    // The nearest enemy closer than the stage width, optionally only ahead of the subject and
    // only among those no homing bullet has chosen.
    static std::shared_ptr<ZPStageItem> getMostClosedEnemyToObject(
        const platform::DisplayObject* subject, bool onlyEnemyOnTheRight = true,
        bool skipAlreadyTargetedEnemies = true);
    // The homing bullet steering at this enemy, or none.
    static std::shared_ptr<ZPStageItem> getTargetingBulletForEnemy(const ZPStageItem* enemy);
    // Lets go of the homing bullet steering at this enemy; true when there was one.
    static bool unbindTargetedEnemyIfNeeded(const ZPStageItem* enemy);

protected:
    ZPGameUtils() = default;
};
