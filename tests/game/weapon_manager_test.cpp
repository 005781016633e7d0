/*
 * Plays the weapon code on the real stage: choosing and storing a weapon, what a shot costs, where
 * a bullet starts, and how it chases, hits and disappears. The weapon functions are static and
 * work on shared game state, so the fixture reads and changes that state through the singletons. A
 * typical test selects a weapon, places enemies, fires, and calls step() once for each frame. The
 * number of steps matters, because a homing bullet finds its target in one step and turns towards
 * it only from the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPStageItem.h"
#include "game/ZPWeaponManager.h"
#include "platform/content/ContentLoader.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "support/GlobalTestRuntime.h"
#include "support/RealStage.h"
#include "widgets/ZPBmpFontTextField.h"

namespace {

using nlohmann::json;

// The game's real stage and bullets, the hero where the stage puts it (150, 160), no power on.
class WeaponStage : public testing::Test {
protected:
    WeaponStage() { start(); }

    // On a fresh game session.
    void start() {
        // The hooks read the flags each time they are asked, so a test can switch a power on after
        // the stage is loaded. They hold a pointer to this fixture and must not be called once it
        // is gone.
        ZPGameUtils::hooks().chargeAttackOn = [this] { return chargeOn; };
        ZPGameUtils::hooks().godModeOn = [this] { return godOn; };
        platform::Runtime& runtime = t.runtime();
        EXPECT_TRUE(loadRealStage(runtime));
    }

    // Begins a new session on the same stored data, which is how the tests tell a saved selection
    // from one that is only held in memory.
    void restart() {
        t.restart();
        start();
    }

    json& data() { return ZPGlobal::getInstance().sharedGameObj->data(); }
    ZPGameVars::ItemList& bullets() { return ZPGameVars::getInstance().listItemsShootedBullets; }
    ZPGameVars::ItemList& enemies1() { return ZPGameVars::getInstance().listItemsEnemy1; }

    // A w x h enemy of kind 1 with its top left corner at (x, y).
    std::shared_ptr<ZPStageItem> enemy(double x, double y, double w = 40, double h = 40) {
        auto art = std::make_shared<platform::DrawnArt>();
        art->rect({0, 0, w, h}, 0xFF993366);
        auto made = std::make_shared<ZPStageItem>();
        made->addChild(std::make_shared<platform::Shape>(art));
        made->setPosition(x, y);
        ZPGameUtils::thisTimeline()->addChild(made);
        // An enemy lives in two places, the timeline and this list. A hit and enemyLeaves() both
        // take it out of the two.
        enemies1().push_back(made);
        return made;
    }
    // What the frame loop does when an enemy leaves the screen.
    void enemyLeaves(const std::shared_ptr<ZPStageItem>& gone) {
        // The enemy must still be in the list and on the stage, since erasing end() is undefined
        // and a removed item has no parent. Pass a pointer held by the test and not the list's own
        // element, which the erase would destroy before the last line reads it.
        ZPGameUtils::unbindTargetedEnemyIfNeeded(gone.get());
        enemies1().erase(std::find(enemies1().begin(), enemies1().end(), gone));
        gone->parent()->removeChild(gone.get());
    }
    std::shared_ptr<ZPStageItem> fire() {
        EXPECT_TRUE(ZPWeaponManager::shootBullet());
        // New bullets are added at the end, so the last one is the one just fired. The check keeps
        // back() from being called on an empty list.
        return bullets().empty() ? nullptr : bullets().back();
    }
    void step() {
        // Enemies shot during the step are collected in the order they were hit.
        ZPWeaponManager::moveShootedBullets([this](const auto& e) { shot.push_back(e); });
    }
    bool onStage(const std::shared_ptr<ZPStageItem>& item) {
        return item->parent() == ZPGameUtils::thisTimeline().get();
    }

    GlobalTestRuntime t;
    bool chargeOn = false;
    bool godOn = false;
    std::vector<std::shared_ptr<ZPStageItem>> shot;
};

TEST_F(WeaponStage, FreshStoreSelectsWeaponZeroAndKeepsItAfterARestart) {
    // Uses contains() because [] on a JSON object would itself insert the missing key.
    EXPECT_FALSE(data().contains("zp_cfg_weapons"));
    EXPECT_EQ(ZPWeaponManager::getCurrentWeaponIndex(), 0);
    // Asking for the index was enough to write the default entry into the store.
    EXPECT_EQ(data()["zp_cfg_weapons"], json({{"zp_selected_weapon", 0}}));
    restart();
    EXPECT_EQ(data()["zp_cfg_weapons"], json({{"zp_selected_weapon", 0}}));
}

TEST_F(WeaponStage, SelectionIsPersistedAndOutOfRangeIndicesAreRefused) {
    EXPECT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(2));
    // Valid indices are 0 to 2. A refused one leaves the earlier selection as it was.
    for (int refused : {3, -1}) EXPECT_FALSE(ZPWeaponManager::setCurrentWeaponIndex(refused));
    EXPECT_EQ(ZPWeaponManager::getCurrentWeaponIndex(), 2);
    restart();
    EXPECT_EQ(data()["zp_cfg_weapons"]["zp_selected_weapon"], 2);
    EXPECT_EQ(ZPWeaponManager::getCurrentWeaponIndex(), 2);
}

TEST_F(WeaponStage, StoredSelectionOutsideTheTableReadsAsWeaponZero) {
    // Past the end, negative, and the right number in the wrong kind: the string "2" is not
    // converted and also reads as weapon 0.
    for (const json& stored : {json(3), json(-2), json("2")}) {
        restart();
        data()["zp_cfg_weapons"] = {{"zp_selected_weapon", stored}};
        EXPECT_EQ(ZPWeaponManager::getCurrentWeaponIndex(), 0) << stored;
        EXPECT_EQ(ZPWeaponManager::getRequiredBulletsCountForShoot(), 1) << stored;
    }
}

TEST_F(WeaponStage, BulletCostIsThatOfTheAskedWeaponWhateverIsSelected) {
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(1));
    // Weapons 0, 1 and 2 cost 1, 2 and 3 bullets. An index past the table, 7, costs the same as
    // weapon 0, while -1 stands for the selected weapon, here weapon 1 at 2 bullets.
    const int costs[][2] = {{0, 1}, {1, 2}, {2, 3}, {7, 1}, {-1, 2}};
    for (const auto& [index, cost] : costs) {
        EXPECT_EQ(ZPWeaponManager::getRequiredBulletsCountForShoot(index), cost) << index;
    }
}

struct LowBulletsCase {
    int bullets;
    int selected;
    bool canFire;
    int selectedAfter;
    const char* fingerImage;  // what finger 0 shows afterwards
};

class WeaponLowBullets : public WeaponStage, public testing::WithParamInterface<LowBulletsCase> {};

TEST_P(WeaponLowBullets, FallsBackToWeaponZeroOnlyWithSomeButTooFewBullets) {
    const LowBulletsCase& c = GetParam();
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(c.selected));
    // Drops earlier lines so that only a message from the fallback itself is counted.
    t.clearLines();
    EXPECT_EQ(ZPWeaponManager::applyLowBulletsFallback(c.bullets), c.canFire);
    EXPECT_EQ(ZPWeaponManager::getCurrentWeaponIndex(), c.selectedAfter);
    EXPECT_EQ(data()["zp_cfg_weapons"]["zp_selected_weapon"], c.selectedAfter);
    const bool switched = c.selected != c.selectedAfter;
    EXPECT_EQ(std::count(t.lines().begin(), t.lines().end(),
                         "Switched to default weapon due low bullets"),
              switched ? 1 : 0);
    const auto image = c.canFire ? ZPWeaponManager::getCurrentImageFingerprintOn()
                                 : ZPWeaponManager::getCurrentImageFingerprintOff();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->className(), c.fingerImage);
}

// With 2 bullets, weapon 2 at a cost of 3 can't fire, so weapon 0 takes over at a cost of 1. With
// 3 there are just enough and it stays. With none, or a negative count, not even weapon 0 could
// fire, so the selection is left alone.
INSTANTIATE_TEST_SUITE_P(
    Counts, WeaponLowBullets,
    testing::Values(LowBulletsCase{2, 2, true, 0, "Weapon1_fingerprint"},
                    LowBulletsCase{0, 2, false, 2, "Weapon3_fingerprint_disabled"},
                    LowBulletsCase{3, 2, true, 2, "Weapon3_fingerprint"},
                    LowBulletsCase{1, 1, true, 0, "Weapon1_fingerprint"},
                    LowBulletsCase{0, 0, false, 0, "Weapon1_fingerprint_disabled"},
                    LowBulletsCase{-3, 1, false, 1, "Weapon2_fingerprint_disabled"}));

struct OffsetCase {
    bool god;
    bool charge;
    double offset;
};

class WeaponBulletOffset : public WeaponStage, public testing::WithParamInterface<OffsetCase> {};

TEST_P(WeaponBulletOffset, BulletStartsInFrontOfTheHeroByThePowersOn) {
    godOn = GetParam().god;
    chargeOn = GetParam().charge;
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(1));
    const auto bullet = fire();
    ASSERT_NE(bullet, nullptr);
    const auto hero = ZPGameUtils::zpHeroPlayer();
    EXPECT_DOUBLE_EQ(bullet->x(), hero->x() + GetParam().offset);
    // Puts the middle of the bullet 15 below the hero's y. With the hero at 160, a bullet 20 high
    // starts at 160 - 10 + 15 = 165.
    EXPECT_DOUBLE_EQ(bullet->y(), hero->y() - bullet->height() / 2 + 15);
    EXPECT_EQ(bullet->className(), "Weapon2");
    EXPECT_EQ(bullet->zpShootSpeedStep, 10);
    EXPECT_FALSE(bullet->zpDestroyable);
    EXPECT_TRUE(onStage(bullet));
    // The last child is drawn on top, so a new bullet appears in front of everything else on the
    // timeline.
    EXPECT_EQ(
        ZPGameUtils::thisTimeline()->getChildAt(ZPGameUtils::thisTimeline()->numChildren() - 1),
        bullet.get());
}

// The offsets do not add up: the charge attack decides whenever it is on, so both powers together
// give 115, the same as charge alone.
INSTANTIATE_TEST_SUITE_P(Powers, WeaponBulletOffset,
                         testing::Values(OffsetCase{false, false, 50}, OffsetCase{true, false, 80},
                                         OffsetCase{false, true, 115},
                                         OffsetCase{true, true, 115}));

TEST_F(WeaponStage, NothingIsFiredWhilePaused) {
    ZPGlobal::getInstance().game_paused = true;
    EXPECT_FALSE(ZPWeaponManager::canShootBullet());
    EXPECT_FALSE(ZPWeaponManager::shootBullet());
    EXPECT_TRUE(bullets().empty());
    ZPGlobal::getInstance().game_paused = false;
    EXPECT_TRUE(ZPWeaponManager::canShootBullet());
}

TEST_F(WeaponStage, TwoHomingBulletsChaseTwoDifferentEnemies) {
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(2));
    const auto near = enemy(500, 100);
    const auto far = enemy(800, 400);
    const auto first = fire();
    // Lets the first bullet claim the near enemy before the second is fired. An enemy already
    // targeted is passed over, so the second bullet has to take the far one.
    step();
    const auto second = fire();
    step();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->zpTargetedEnemy, near);
    EXPECT_EQ(second->zpTargetedEnemy, far);
    EXPECT_TRUE(near->targetedByBullet);
    EXPECT_TRUE(far->targetedByBullet);
    EXPECT_EQ(ZPGameUtils::getTargetingBulletForEnemy(far.get()), second);
    // Steering starts on the frame after the target was found.
    const double secondY = second->y();
    step();
    EXPECT_NE(second->rotation(), 0);
    EXPECT_GT(second->y(), secondY);
}

TEST_F(WeaponStage, HomingBulletWithoutAFreeEnemyFliesStraight) {
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(2));
    const auto only = enemy(700, 60);
    const auto first = fire();
    step();
    const auto second = fire();
    step();
    // The second bullet would have found a target in the step before and would turn in this one,
    // so a rotation still at 0 shows that it has none.
    step();
    EXPECT_EQ(first->zpTargetedEnemy, only);
    EXPECT_EQ(second->zpTargetedEnemy, nullptr);
    EXPECT_EQ(second->rotation(), 0);
}

TEST_F(WeaponStage, TargetThatLeavesReleasesTheBulletForTheClosestFreeEnemyEvenBehindIt) {
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(2));
    const auto target = enemy(600, 20);
    const auto bullet = fire();
    step();
    step();
    ASSERT_EQ(bullet->zpTargetedEnemy, target);
    EXPECT_NE(bullet->rotation(), 0);
    // To the left of the hero, so the bullet, which flies to the right, has already passed it.
    const auto behind = enemy(60, 300);
    enemyLeaves(target);
    EXPECT_EQ(bullet->zpTargetedEnemy, nullptr);
    // Losing the target also straightens the bullet. A second release of the same enemy finds no
    // bullet bound to it and returns false.
    EXPECT_EQ(bullet->rotation(), 0);
    EXPECT_FALSE(ZPGameUtils::unbindTargetedEnemyIfNeeded(target.get()));
    step();
    EXPECT_EQ(bullet->zpTargetedEnemy, behind);
    EXPECT_TRUE(behind->targetedByBullet);
}

TEST_F(WeaponStage, HomingBulletHittingAnotherEnemyFreesItsTarget) {
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(2));
    const auto target = enemy(900, 20);
    const auto bullet = fire();
    step();
    ASSERT_EQ(bullet->zpTargetedEnemy, target);
    // Wide enough to still cover the bullet after its next move: it reaches from 50 left of the
    // bullet to 150 right of it, and 100 above and below.
    const auto inTheWay = enemy(bullet->x() - 50, bullet->y() - 100, 200, 200);
    const int scoreBefore = ZPGlobal::getInstance().playerScore;
    step();
    EXPECT_FALSE(onStage(bullet));
    EXPECT_TRUE(bullets().empty());
    // The target was not hit, but its bullet is gone, so it must be free for another one to chase.
    EXPECT_FALSE(target->targetedByBullet);
    EXPECT_FALSE(onStage(inTheWay));
    EXPECT_EQ(enemies1(), ZPGameVars::ItemList{target});
    EXPECT_EQ(ZPGlobal::getInstance().playerScore, scoreBefore + 100);
    EXPECT_EQ(shot, std::vector<std::shared_ptr<ZPStageItem>>{inTheWay});
}

struct HitCase {
    int weapon;
    int killed;  // of two enemies in a row
    bool bulletFliesOn;
};

class WeaponHits : public WeaponStage, public testing::WithParamInterface<HitCase> {};

TEST_P(WeaponHits, OnlyTheWeaponThatIsNotDestroyableFliesOnThroughEnemies) {
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(GetParam().weapon));
    const auto bullet = fire();
    // Raises the enemies, 40 high, by half their height so that both lie across the bullet's path.
    const double y = bullet->y() - 20;
    enemy(bullet->x() + 100, y);
    enemy(bullet->x() + 300, y);
    // Enough frames to reach the second enemy, 300 ahead: weapon 0 moves 5 a frame, so even its
    // bullet would cover 5 * 60 = 300 if the first hit did not stop it.
    for (int frame = 0; frame < 60; ++frame) step();
    EXPECT_EQ(static_cast<int>(shot.size()), GetParam().killed);
    EXPECT_EQ(static_cast<int>(enemies1().size()), 2 - GetParam().killed);
    EXPECT_EQ(onStage(bullet), GetParam().bulletFliesOn);
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponHits,
                         testing::Values(HitCase{0, 1, false}, HitCase{1, 2, true}));

TEST_F(WeaponStage, BulletLeavingOnTheRightIsRemovedAndFreesItsTarget) {
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(2));
    const auto target = enemy(1000, 600);
    const auto bullet = fire();
    step();
    ASSERT_EQ(bullet->zpTargetedEnemy, target);
    // Moves the bullet next to the right edge, so that a single step takes it off the stage.
    bullet->setX(ZPGameUtils::zpStageWidth() - 2);
    step();
    EXPECT_FALSE(onStage(bullet));
    EXPECT_TRUE(bullets().empty());
    EXPECT_FALSE(target->targetedByBullet);
    // The test's own pointer keeps the removed bullet alive, so its link to the target can still
    // be checked.
    EXPECT_EQ(bullet->zpTargetedEnemy, nullptr);
}

TEST_F(WeaponStage, BulletsStandStillWhilePaused) {
    const auto bullet = fire();
    const double x = bullet->x();
    ZPGlobal::getInstance().game_paused = true;
    step();
    EXPECT_DOUBLE_EQ(bullet->x(), x);
    ZPGlobal::getInstance().game_paused = false;
    step();
    // A fresh store fires weapon 0, whose bullet moves 5 a step. Ending at x + 5 after two steps
    // shows that the paused one is dropped and not made up later.
    EXPECT_DOUBLE_EQ(bullet->x(), x + 5);
}

}  // namespace
