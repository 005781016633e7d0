/*
 * Carries the rules shared by the game classes: finding clips, the world's speed, random awards
 * with their flying icon, collisions and the targeting of homing bullets. Clips are looked up by
 * name under the root clip, while enemies and bullets come from the lists in ZPGameVars. Powers,
 * item counts and the top bar are reached through the current session's hooks, any of which may be
 * unset. Removing an enemy ties these together: its bullet is released, then it leaves its list
 * and then the stage.
 */
#include "game/ZPGameUtils.h"

#include <algorithm>

#include "common/MyUtil.h"
#include "game/GameSession.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Stage.h"
#include "platform/tween/Tweener.h"

namespace {

bool hookSays(const std::function<bool()>& hook) {
    // An unset hook counts as false, so a power without a hook is treated as off.
    return hook && hook();
}

// The award of a draw from 0 to 1000.
int awardForDraw(int draw) {
    // The first limit not exceeded wins: 700 fails 500 and 650 and gives coin generators. Of the
    // 1001 whole numbers, 501 give bullets, 150 magnets, 100 coin generators, 100 charges, 149 god
    // modes and just one, 1000, a life.
    if (draw <= 500) return ZPGameUtils::ZP_AWARD_BULLETS;
    if (draw <= 650) return ZPGameUtils::ZP_AWARD_MAGNETS;
    if (draw <= 750) return ZPGameUtils::ZP_AWARD_COIN_GENERATORS;
    if (draw <= 850) return ZPGameUtils::ZP_AWARD_CHARGES;
    if (draw <= 999) return ZPGameUtils::ZP_AWARD_GOD_MODES;
    return ZPGameUtils::ZP_AWARD_LIVES;
}

bool touches(const platform::DisplayObject* a, const platform::DisplayObject* b) {
    return a && b && a->hitTestObject(*b);
}

// A named child of the hero.
const platform::DisplayObject* heroPart(const char* name) {
    // The result is a plain pointer that does not keep the hero alive, so use it at once and do
    // not store it.
    const auto hero = ZPGameUtils::zpHeroPlayer();
    return hero ? hero->getChildByName(name) : nullptr;
}

}  // namespace

ZPGameUtils::Hooks& ZPGameUtils::hooks() {
    return GameSession::current().hooks;
}

std::shared_ptr<platform::Clip> ZPGameUtils::thisTimeline() {
    return ZPGlobal::getInstance().mainTimeLine;
}

double ZPGameUtils::gameSpeed() {
    const double speed = ZPGameVars::getInstance().speed;
    // The burst is added to the result and not stored: a speed of 4 reads as 10 during the attack
    // and as 4 again afterwards.
    return hookSays(hooks().chargeAttackOn) ? speed + burstChargeAttackSpeedIncrease : speed;
}

int ZPGameUtils::zpStageWidth() {
    return platform::current::stage().width();
}

int ZPGameUtils::zpStageHeight() {
    return platform::current::stage().height();
}

std::shared_ptr<platform::Clip> ZPGameUtils::zpGameMenu() {
    return zpStageChild<platform::Clip>("mess_zp");
}

std::shared_ptr<platform::Clip> ZPGameUtils::zpHeroPlayer() {
    return zpStageChild<platform::Clip>("hero");
}

void ZPGameUtils::bringClipToFront(const std::shared_ptr<platform::DisplayObject>& obj) {
    if (!obj || !obj->parent()) return;
    // Taken before the removal, since the object has no parent between the two calls; the caller's
    // shared pointer keeps it alive meanwhile.
    platform::DisplayObjectContainer* parent = obj->parent();
    parent->removeChild(obj.get());
    parent->addChild(obj);
}

void ZPGameUtils::zpChangeHeroPlayerFrame(int frameIndex) {
    const auto hero = zpHeroPlayer();
    auto* character = hero ? hero->child<platform::Clip>("character") : nullptr;
    // The skins are the first child of "character"; the child count is checked before index 0 is
    // read.
    auto* skins = character && character->numChildren() > 0
                      ? dynamic_cast<platform::Clip*>(character->getChildAt(0))
                      : nullptr;
    if (skins) skins->gotoAndStop(frameIndex);
}

int ZPGameUtils::addRandomItem(bool updateDisplayedItemCounters) {
    const int award = awardForDraw(MyUtil::getRandom(0, 1000));
    const Hooks& links = hooks();
    // An unset hook gives -1, the same as a failed write, so no award is reported and the counters
    // are not refreshed.
    const int count = links.raiseItemCount ? links.raiseItemCount(award) : -1;
    if (count < 0) return -1;
    if (updateDisplayedItemCounters && links.refreshItemCounters) links.refreshItemCounters();
    return award;
}

void ZPGameUtils::animationAddElement(
    const std::shared_ptr<platform::DisplayObject>& newElement,
    const std::shared_ptr<platform::DisplayObject>& toElement,
    std::function<void(const std::shared_ptr<platform::DisplayObject>&)> onFinish,
    bool removeElementOnFinish) {
    const auto root = thisTimeline();
    // On this early return onFinish is not called, so nothing that must happen should depend on it
    // alone.
    if (!newElement || !toElement || !root) return;
    using platform::TweenProperty;
    platform::Tweener& tweens = platform::current::tweens();

    root->addChild(newElement);
    newElement->setAlpha(0.1);
    newElement->setScaleX(toElement->scaleX());
    newElement->setScaleY(toElement->scaleY());
    // The vertical shift uses the horizontal scale too: with a scale of 1 the icon grows about
    // its own centre.
    const double s = toElement->scaleX();
    // Moves the icon back by half of its growth. With s = 1, x = 100 and width 40, it goes to 100
    // + 20 * (1 - 2) = 80; at double size it spans 80 to 160, still centred on 120.
    const double grownX = newElement->x() + newElement->width() / 2 * (1 - 2 * s);
    const double grownY = newElement->y() + newElement->height() / 2 * (1 - 2 * s);

    platform::TweenOptions grow;
    grow.ease = platform::Ease::BounceOut;
    // The captures keep both objects alive through the 0.6 s of growing and the 0.3 s of landing.
    // It is mutable because onFinish is moved on into the second step.
    grow.onComplete = [newElement, toElement, onFinish = std::move(onFinish),
                       removeElementOnFinish]() mutable {
        platform::TweenOptions land;
        land.ease = platform::Ease::StrongIn;
        land.onComplete = [newElement, onFinish = std::move(onFinish), removeElementOnFinish] {
            if (onFinish) onFinish(newElement);
            // onFinish may already have taken the icon off its parent, so the parent is looked up
            // again.
            if (removeElementOnFinish && newElement->parent()) {
                newElement->parent()->removeChild(newElement.get());
            }
        };
        // The target's position is read only now, so a move during the growing is still followed.
        // Its x and y are used unconverted, so it must share the root clip's coordinates.
        platform::current::tweens().to(newElement, 0.3,
                                       {{TweenProperty::X, toElement->x()},
                                        {TweenProperty::Y, toElement->y()},
                                        {TweenProperty::ScaleX, toElement->scaleX()},
                                        {TweenProperty::ScaleY, toElement->scaleY()}},
                                       std::move(land));
    };
    tweens.to(newElement, 0.6,
              {{TweenProperty::Alpha, 1},
               {TweenProperty::ScaleX, 2 * toElement->scaleX()},
               {TweenProperty::ScaleY, 2 * toElement->scaleY()},
               {TweenProperty::X, grownX},
               {TweenProperty::Y, grownY}},
              std::move(grow));
}

int ZPGameUtils::checkHeroCollision(const platform::DisplayObject* targetObject) {
    if (!targetObject || !ZPGlobal::getInstance().playerIsPlaying) return 0;
    // The charge attack is asked first and overrides god mode: with both on, the shield can still
    // destroy the target, and the result is 2 or 0, never 1.
    if (hookSays(hooks().chargeAttackOn)) {
        return touches(heroPart("charge_shield"), targetObject) ? 2 : 0;
    }
    if (hookSays(hooks().godModeOn)) return 0;
    return touches(heroPart("hit"), targetObject) ? 1 : 0;
}

std::shared_ptr<ZPStageItem> ZPGameUtils::checkEnemyCollision(
    const platform::DisplayObject* subjectObj, bool removeEnemyOnHit,
    bool increasePointsScoreOnHit) {
    if (!subjectObj) return nullptr;
    ZPGameVars& vars = ZPGameVars::getInstance();
    for (ZPGameVars::ItemList* list : {&vars.listItemsEnemy1, &vars.listItemsEnemy2}) {
        const auto hit = std::find_if(list->begin(), list->end(), [subjectObj](const auto& e) {
            return touches(e.get(), subjectObj);
        });
        if (hit == list->end()) continue;
        // This copy keeps the enemy alive once the list and the stage let go of it, so the caller
        // can still use what is returned.
        std::shared_ptr<ZPStageItem> enemy = *hit;
        if (removeEnemyOnHit) {
            // Done while the enemy is still in play, so that no homing bullet goes on steering at
            // one that has left the stage.
            unbindTargetedEnemyIfNeeded(enemy.get());
            list->erase(hit);
            if (enemy->parent()) enemy->parent()->removeChild(enemy.get());
        }
        if (increasePointsScoreOnHit) {
            ZPGlobal::getInstance().playerScore += ZPGameVars::earn_points_for_enemy;
            if (hooks().refreshDisplayedScore) hooks().refreshDisplayedScore();
        }
        return enemy;
    }
    return nullptr;
}

std::shared_ptr<ZPStageItem> ZPGameUtils::getMostClosedEnemyToObject(
    const platform::DisplayObject* subject, bool onlyEnemyOnTheRight,
    bool skipAlreadyTargetedEnemies) {
    if (!subject) return nullptr;
    const ZPGameVars& vars = ZPGameVars::getInstance();
    const platform::Point from{subject->x(), subject->y()};
    std::shared_ptr<ZPStageItem> closest;
    // The starting value is also the limit: an enemy exactly one stage width away is not chosen.
    // Equal distances keep the enemy found first.
    double closestDistance = zpStageWidth();
    for (const ZPGameVars::ItemList* list : {&vars.listItemsEnemy1, &vars.listItemsEnemy2}) {
        for (const auto& enemy : *list) {
            if (skipAlreadyTargetedEnemies && enemy->targetedByBullet) continue;
            // An enemy at the same x as the subject still counts as ahead.
            if (onlyEnemyOnTheRight && enemy->x() < subject->x()) continue;
            const double distance = MyUtil::lineDistance(from, {enemy->x(), enemy->y()});
            if (distance < closestDistance) {
                closestDistance = distance;
                closest = enemy;
            }
        }
    }
    return closest;
}

std::shared_ptr<ZPStageItem> ZPGameUtils::getTargetingBulletForEnemy(const ZPStageItem* enemy) {
    if (!enemy) return nullptr;
    const auto& bullets = ZPGameVars::getInstance().listItemsShootedBullets;
    const auto bullet = std::find_if(bullets.begin(), bullets.end(), [enemy](const auto& b) {
        return b->zpTargetingMode && b->zpTargetedEnemy.get() == enemy;
    });
    return bullet == bullets.end() ? nullptr : *bullet;
}

bool ZPGameUtils::unbindTargetedEnemyIfNeeded(const ZPStageItem* enemy) {
    const auto bullet = getTargetingBulletForEnemy(enemy);
    if (!bullet) return false;
    bullet->zpTargetedEnemy.reset();
    // The bullet stays in its list and in play, merely turned level and without a target.
    bullet->setRotation(0);
    return true;
}
