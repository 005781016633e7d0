#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "game/ZPGameEvents.h"
#include "game/ZPGameFeedback.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"
#include "game/ZPWeaponManager.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Random.h"
#include "platform/tween/Tweener.h"

namespace {

using Item = std::shared_ptr<ZPStageItem>;
using ItemList = ZPGameVars::ItemList;

// What checkHeroCollision answers.
constexpr int kHitBoxTouched = 1;
constexpr int kShieldTouched = 2;

// The hero's course: pixels and degrees per frame, and its length at speed 1.
constexpr double kCourseStep = 10;
constexpr double kTiltStep = 3;
constexpr double kMaxTilt = 10;
constexpr double kCourseSecondsAtSpeed1 = 0.4;

constexpr double kSpeedRampStep = 0.05;

// The magnet: how far ahead of the hit box it reaches, where it aims below the hero's y, the
// share of the way it pulls per frame, and its extra leftward rush, weaker with distance.
constexpr double kMagnetReach = 600;
constexpr double kMagnetAimBelowHero = 40;
constexpr double kMagnetPull = 0.2;
constexpr double kMagnetRush = 14;
constexpr double kMagnetRushFalloff = 0.001;

// The back land layer goes this much slower than the world, but never stands still.
constexpr double kBackLandSlowdown = 3;
constexpr double kBackLandSpeedWhenSlower = 1;

constexpr double kCloudMinDrift = 0.1;

// The hero and its hit box, as every step of a frame sees them.
struct HeroParts {
    std::shared_ptr<platform::Clip> hero;
    const platform::DisplayObject* hit;

    // The hit box's x on stage; the hero's tilt is left out.
    double hitX() const { return hero->x() + hit->x(); }
    bool touches(const ZPStageItem& item) const { return hit->hitTestObject(item); }
};

ZPGameVars& vars() {
    return ZPGameVars::getInstance();
}

ZPGlobal& global() {
    return ZPGlobal::getInstance();
}

bool leftOnTheLeft(const platform::DisplayObject& obj) {
    return obj.x() < -obj.width();
}

// Out of its list and off the root clip.
void removeItem(ItemList& list, const Item& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    if (item->parent()) item->parent()->removeChild(item.get());
}

// Every item of the list in order, including those after an item the step removed.
template <class Step>
void walkItems(ItemList& list, Step&& step) {
    for (std::size_t i = 0; i < list.size();) {
        const Item item = list[i];
        step(item);
        if (i < list.size() && list[i] == item) ++i;
    }
}

void addPoints(int points) {
    global().playerScore += points;
    ZPGameUI::updateDisplayedScore();
}

// No homing bullet may keep steering at an enemy that is gone.
void releaseAndRemoveEnemy(ItemList& list, const Item& enemy) {
    ZPGameUtils::unbindTargetedEnemyIfNeeded(enemy.get());
    removeItem(list, enemy);
}

void leaveExplosionAndMaybeDiamond(const Item& enemy) {
    ZPGameInitializers::createEnemyExplosion(enemy.get());
    ZPGameEvents::generateDiamondIfNeeded(enemy.get());
}

// An enemy still on screen against the hero: the hit box dies, the charge shield kills.
void meetHero(ItemList& list, const Item& enemy) {
    switch (ZPGameUtils::checkHeroCollision(enemy.get())) {
        case kHitBoxTouched:
            ZPGameEvents::GAME_OVER();
            break;
        case kShieldTouched:
            releaseAndRemoveEnemy(list, enemy);
            leaveExplosionAndMaybeDiamond(enemy);
            addPoints(ZPGameVars::earn_points_for_enemy);
            break;
        default:
            break;
    }
}

// The tween takes over from the course of the frame before, so the hero eases on smoothly and
// moves faster as the course gets shorter with the speed.
void steerHero(const HeroParts& parts) {
    platform::Clip& hero = *parts.hero;
    const bool climbing = vars().mouse_down;
    const double rotation = climbing ? std::max(hero.rotation() - kTiltStep, -kMaxTilt)
                                     : std::min(hero.rotation() + kTiltStep, kMaxTilt);
    const double y =
        climbing ? std::max(hero.y() - kCourseStep, static_cast<double>(ZPGameVars::maxLimitY))
                 : hero.y() + kCourseStep;
    platform::current::tweens().to(
        parts.hero, kCourseSecondsAtSpeed1 / ZPGameUtils::gameSpeed(),
        {{platform::TweenProperty::Rotation, rotation}, {platform::TweenProperty::Y, y}});
}

void rampUpSpeed() {
    ZPGameVars& v = vars();
    if (v.speed < v.speed_limit) v.speed += kSpeedRampStep;
}

void moveEnemies1() {
    ItemList& list = vars().listItemsEnemy1;
    const double speed = ZPGameUtils::gameSpeed();
    walkItems(list, [&](const Item& enemy) {
        enemy->setX(enemy->x() - (enemy->zpSpeed + speed));
        if (leftOnTheLeft(*enemy)) {
            releaseAndRemoveEnemy(list, enemy);
            ++global().avoidedEnemy1;
            return;
        }
        meetHero(list, enemy);
    });
}

void moveEnemies2() {
    ItemList& list = vars().listItemsEnemy2;
    const double speed = ZPGameUtils::gameSpeed();
    walkItems(list, [&](const Item& enemy) {
        enemy->setPosition(enemy->x() - speed, enemy->y() - enemy->zpSpeed);
        if (leftOnTheLeft(*enemy) || enemy->y() < -enemy->height()) {
            releaseAndRemoveEnemy(list, enemy);
            addPoints(ZPGameVars::earn_points_for_enemy);
            ++global().avoidedEnemy2;
            return;
        }
        meetHero(list, enemy);
    });
}

// The weapon manager removes the enemies it hits and scores them.
void moveBullets() {
    ZPWeaponManager::moveShootedBullets(leaveExplosionAndMaybeDiamond);
}

void moveExplosions() {
    ItemList& list = vars().listItemsExplosions;
    const double speed = ZPGameUtils::gameSpeed();
    walkItems(list, [&](const Item& explosion) {
        explosion->setX(explosion->x() - speed);
        if (leftOnTheLeft(*explosion)) removeItem(list, explosion);
    });
}

void pullByMagnet(ZPStageItem& item, const HeroParts& parts) {
    if (!ZPGamePowers::getInstance().heroPowerMagnetEffect) return;
    const double distance = std::abs(parts.hitX() - item.x());
    if (distance >= kMagnetReach) return;
    const platform::Clip& hero = *parts.hero;
    item.setY(item.y() - (item.y() - (hero.y() + kMagnetAimBelowHero)) * kMagnetPull);
    if (hero.x() > item.x()) {
        // Behind the hero: straight into the hit box, so it is caught in this frame.
        item.setPosition(parts.hitX() + parts.hit->width() / 2,
                         hero.y() + parts.hit->y() + parts.hit->height() / 2);
    } else {
        item.setX(item.x() - (kMagnetRush - kMagnetRushFalloff * distance));
    }
}

// Coins and diamonds: they scroll, follow the magnet and count when the hit box touches them.
// Only a diamond still flying in from a kill is locked.
void moveCollectibles(ItemList& list, int points, const HeroParts& parts) {
    const double speed = ZPGameUtils::gameSpeed();
    walkItems(list, [&](const Item& item) {
        item->setX(item->x() - speed);
        if (item->zpLocked) return;
        pullByMagnet(*item, parts);
        const bool caught = parts.touches(*item);
        if (caught) {
            addPoints(points);
            global().playSound(std::string("snd_coin"));
            ZPGameFeedback::sparkleAt(*item);
        }
        if (caught || leftOnTheLeft(*item)) removeItem(list, item);
    });
}

void moveTreasureChests(const HeroParts& parts) {
    ItemList& list = vars().listItemsTreasureChest;
    const double speed = ZPGameUtils::gameSpeed();
    walkItems(list, [&](const Item& chest) {
        chest->setX(chest->x() - speed);
        const bool caught = parts.touches(*chest);
        if (caught) {
            ZPGameEvents::generateItemForTreasureChest();
            global().playSound(std::string("snd_coin"));
            ZPGameFeedback::sparkleAt(*chest);
        }
        if (caught || leftOnTheLeft(*chest)) removeItem(list, chest);
    });
}

bool heroFell(const HeroParts& parts) {
    return global().playerIsPlaying && parts.hero->y() > ZPGameVars::bottomGameOverLimitY;
}

// Stopped and started again, so the next tick is a full new delay away.
void shortenDelay(const std::shared_ptr<platform::Timer>& timer, int step, int shortest) {
    if (!timer) return;
    const double shorter = timer->delay() - step;
    timer->stop();
    timer->setDelay(shorter > shortest ? shorter : shortest);
    timer->start();
}

// One level a frame at most: a score past two thresholds takes the second in the next frame.
void levelUpIfReached() {
    ZPGlobal& g = global();
    ZPGameVars& v = vars();
    if (!g.playerIsPlaying) return;
    const int reached = g.currentLevel - 1;
    if (reached < 0 || reached >= static_cast<int>(v.levelUps.size())) return;
    if (g.playerScore < v.levelUps[static_cast<std::size_t>(reached)]) return;
    ZPGameUI::show_info("Level up");
    ++g.currentLevel;
    v.speed_limit += ZPGameVars::speed_increase_step;
    ZPGameEvents::generateTreasureChestIfNeeded();
    shortenDelay(v.timerCreateEnemy1, ZPGameVars::enemy1_delay_decrease_step,
                 ZPGameVars::min_enemy1_CreationDelay);
    shortenDelay(v.timerCreateEnemy2, ZPGameVars::enemy2_delay_decrease_step,
                 ZPGameVars::min_enemy2_CreationDelay);
}

void driftClouds() {
    if (!ZPThemeManager::getInstance().showClouds()) return;
    ZPGameVars& v = vars();
    const std::array<std::pair<const char*, double*>, 5> clouds{
        {{"c1", &v.t1}, {"c2", &v.t2}, {"c3", &v.t3}, {"c4", &v.t4}, {"c5", &v.t5}}};
    const double speed = ZPGameUtils::gameSpeed();
    for (const auto& [name, drift] : clouds) {
        const auto cloud = ZPGameUtils::zpStageChild(name);
        if (!cloud) continue;
        cloud->setX(cloud->x() - (*drift + speed));
        if (leftOnTheLeft(*cloud)) {
            *drift = kCloudMinDrift + platform::current::random().next();
            cloud->setX(ZPGameUtils::zpStageWidth());
        }
    }
}

// Each part that has gone a whole width off the left goes right behind the other.
void scrollLandLayer(platform::DisplayObject& part1, platform::DisplayObject& part2, double step,
                     double width) {
    part1.setX(part1.x() - step);
    part2.setX(part2.x() - step);
    if (part1.x() < -width) part1.setX(part2.x() + part2.width());
    if (part2.x() < -width) part2.setX(part1.x() + part1.width());
}

void scrollLand() {
    const auto front1 = ZPGameUtils::zpStageChild("land_bg1_part1");
    const auto front2 = ZPGameUtils::zpStageChild("land_bg1_part2");
    const auto back1 = ZPGameUtils::zpStageChild("land_bg2_part1");
    const auto back2 = ZPGameUtils::zpStageChild("land_bg2_part2");
    if (!front1 || !front2 || !back1 || !back2) return;
    const double speed = ZPGameUtils::gameSpeed();
    const double backSpeed =
        speed - kBackLandSlowdown > 0 ? speed - kBackLandSlowdown : kBackLandSpeedWhenSlower;
    // Both layers wrap at the width of the front one.
    const double width = front1->width();
    scrollLandLayer(*front1, *front2, speed, width);
    scrollLandLayer(*back1, *back2, backSpeed, width);
}

void countMetres() {
    ZPGlobal& g = global();
    g.traveledMeters = static_cast<int>(
        std::floor(g.traveledMeters + ZPGameVars::meter_for_frame * ZPGameUtils::gameSpeed()));
}

}  // namespace

// A death by collision lets the frame run on (the items still move and count); a fall ends it.
void ZPGameEvents::FRAME() {
    if (global().game_paused) return;
    const auto hero = zpHeroPlayer();
    const platform::DisplayObject* hit = hero ? hero->getChildByName("hit") : nullptr;
    if (!hit) return;
    const HeroParts parts{hero, hit};
    ZPGameVars& v = vars();

    steerHero(parts);
    rampUpSpeed();
    moveEnemies1();
    moveEnemies2();
    moveBullets();
    moveExplosions();
    moveCollectibles(v.listItemsCoins, ZPGameVars::earn_points_for_coin, parts);
    moveCollectibles(v.listItemsDiamonds, ZPGameVars::earn_points_for_diamond, parts);
    moveTreasureChests(parts);
    if (heroFell(parts)) {
        GAME_OVER();
        return;
    }
    levelUpIfReached();
    driftClouds();
    scrollLand();
    countMetres();
}
