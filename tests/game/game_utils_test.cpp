/*
 * Checks the shared game helpers on a small stage built by hand: clip lookup, game speed,
 * collisions, target choice, hero frames, random awards and the flying icon. The fixture makes a
 * hero with a hit box and a shield, and replaces the hooks for charge, god mode and score with
 * lambdas over its own fields, so a case steers the helpers by setting a field. Enemies and
 * bullets are boxes placed on the root clip and entered in the lists of ZPGameVars that the
 * helpers search. Random draws are fixed by looking for a suitable seed, and animations are moved
 * on by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "common/MyUtil.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "support/GlobalTestRuntime.h"

namespace {

using platform::DisplayObject;

// The rectangle starts at the shape's origin, so a shape's position is its top left corner.
std::shared_ptr<platform::Shape> boxShape(double w, double h) {
    auto art = std::make_shared<platform::DrawnArt>();
    art->rect({0, 0, w, h}, 0xFF336699);
    return std::make_shared<platform::Shape>(art);
}

// A small stage: the hero at (100, 200) with its hit box covering (110..130, 210..230) and its
// charge shield, apart from it, covering (140..200, 190..250). No power is on and no count can
// be raised until a case says so.
class GameUtilsStage : public testing::Test {
protected:
    GameUtilsStage() : global(ZPGlobal::createWithStoreOnlyForTests()) {
        // The hooks capture this fixture and read its fields at call time, so a case can flip a
        // power between two calls.
        ZPGameUtils::hooks().chargeAttackOn = [this] { return chargeOn; };
        ZPGameUtils::hooks().godModeOn = [this] { return godOn; };
        ZPGameUtils::hooks().refreshDisplayedScore = [this] { ++scoreRefreshes; };

        root = std::make_shared<platform::Clip>();
        t.runtime().stage().setRoot(root);
        // The runtime's stage and the global object must both know the same root clip.
        global.mainTimeLine = root;

        hero = std::make_shared<platform::Clip>();
        hero->setName("hero");
        hero->setPosition(100, 200);
        auto hit = boxShape(20, 20);
        hit->setName("hit");
        hit->setPosition(10, 10);
        // Hidden on purpose: the hit box and the shield take part in collisions without being
        // visible.
        hit->setVisible(false);
        auto shield = boxShape(60, 60);
        shield->setName("charge_shield");
        shield->setPosition(40, -10);
        shield->setVisible(false);
        hero->addChild(hit);
        hero->addChild(shield);
        root->addChild(hero);
    }

    // An item of w x h at (x, y) on the root clip, added to `list` when one is given.
    std::shared_ptr<ZPStageItem> item(double x, double y, ZPGameVars::ItemList* list = nullptr,
                                      double w = 10, double h = 10) {
        // The item is on the root clip in any case, but the enemy and bullet searches find it only
        // through a list.
        auto made = std::make_shared<ZPStageItem>();
        made->addChild(boxShape(w, h));
        made->setPosition(x, y);
        root->addChild(made);
        if (list) list->push_back(made);
        return made;
    }

    ZPGameVars& vars() { return ZPGameVars::getInstance(); }

    // Must come before the global object, which the constructor's initializer creates while this
    // runtime exists.
    GlobalTestRuntime t;
    ZPGlobal& global;
    std::shared_ptr<platform::Clip> root;
    std::shared_ptr<platform::Clip> hero;
    bool chargeOn = false;
    bool godOn = false;
    int scoreRefreshes = 0;
};

TEST_F(GameUtilsStage, RootClipAndNamedChildren) {
    auto menu = std::make_shared<platform::Clip>();
    menu->setName("mess_zp");
    root->addChild(menu);
    EXPECT_EQ(ZPGameUtils::thisTimeline(), root);
    EXPECT_EQ(ZPGameUtils::zpHeroPlayer(), hero);
    EXPECT_EQ(ZPGameUtils::zpGameMenu(), menu);
    // The hero exists but is a clip, so asking for it as a shape gives null.
    EXPECT_EQ(ZPGameUtils::zpStageChild<platform::Shape>("hero"), nullptr);
    EXPECT_EQ(ZPGameUtils::zpStageWidth(), 1136);
    EXPECT_EQ(ZPGameUtils::zpStageHeight(), 640);
}

TEST_F(GameUtilsStage, GameSpeedHasTheChargeBurstOnlyWhileTheChargeIsOn) {
    vars().speed = 3.5;
    EXPECT_DOUBLE_EQ(ZPGameUtils::gameSpeed(), 3.5);
    chargeOn = true;
    // The charge adds 6 to the stored speed: 3.5 + 6 = 9.5.
    EXPECT_DOUBLE_EQ(ZPGameUtils::gameSpeed(), 9.5);
    // Clears every hook, including the one that still answers true, so an absent hook has to count
    // as a power that is off.
    ZPGameUtils::hooks() = {};  // no powers yet: none is on
    EXPECT_DOUBLE_EQ(ZPGameUtils::gameSpeed(), 3.5);
}

struct HeroCollisionCase {
    const char* name;
    bool playing;
    bool charge;
    bool god;
    double x, y;  // where a 10 x 10 target lies
    // 0 is no collision, 1 a hit on the hero and 2 a target destroyed by the charge.
    int result;
};

class GameUtilsHeroCollision : public GameUtilsStage,
                               public testing::WithParamInterface<HeroCollisionCase> {};

TEST_P(GameUtilsHeroCollision, Result) {
    const HeroCollisionCase& c = GetParam();
    global.playerIsPlaying = c.playing;
    chargeOn = c.charge;
    godOn = c.god;
    auto target = item(c.x, c.y);
    EXPECT_EQ(ZPGameUtils::checkHeroCollision(target.get()), c.result);
}

// A 10 x 10 target at (115, 215) covers 115..125 by 215..225, inside the hit box and left of the
// shield, which starts at 140. At 160 it lies inside the shield, which ends at 200, and clear of
// the hit box. At 400 it touches neither.
constexpr double kOnHit = 115, kOnShield = 160, kAway = 400, kRowY = 215;

INSTANTIATE_TEST_SUITE_P(
    Cases, GameUtilsHeroCollision,
    testing::Values(
        HeroCollisionCase{"HitBoxKills", true, false, false, kOnHit, kRowY, 1},
        HeroCollisionCase{"NothingWhenNotPlaying", false, false, false, kOnHit, kRowY, 0},
        HeroCollisionCase{"ShieldAloneDoesNotKill", true, false, false, kOnShield, kRowY, 0},
        HeroCollisionCase{"AwayIsNothing", true, false, false, kAway, kRowY, 0},
        HeroCollisionCase{"GodModeLetsEnemiesThrough", true, false, true, kOnHit, kRowY, 0},
        HeroCollisionCase{"ChargeShieldDestroys", true, true, false, kOnShield, kRowY, 2},
        HeroCollisionCase{"ChargeIgnoresTheHitBox", true, true, false, kOnHit, kRowY, 0},
        HeroCollisionCase{"ChargeWinsOverGodMode", true, true, true, kOnShield, kRowY, 2},
        HeroCollisionCase{"ChargeNothingWhenNotPlaying", false, true, false, kOnShield, kRowY, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(GameUtilsStage, NoTargetNoCollision) {
    global.playerIsPlaying = true;
    EXPECT_EQ(ZPGameUtils::checkHeroCollision(nullptr), 0);
}

TEST_F(GameUtilsStage, EnemyCollisionHandlesOnlyTheFirstEnemyTouched) {
    // Covers 500..510 by 300..310. The items at 505, 503 and 501 all overlap it, and the one at
    // (100, 100) does not.
    auto bullet = item(500, 300);
    auto missed = item(100, 100, &vars().listItemsEnemy1);
    auto first = item(505, 302, &vars().listItemsEnemy1);
    auto second = item(503, 304, &vars().listItemsEnemy1);
    auto rising = item(501, 301, &vars().listItemsEnemy2);
    global.playerScore = 40;

    // Without the flags the call only looks: the list and the score stay as they were. The winner
    // is the first in list order, although the other one lies closer.
    EXPECT_EQ(ZPGameUtils::checkEnemyCollision(bullet.get()), first);
    EXPECT_EQ(vars().listItemsEnemy1.size(), 3u);
    EXPECT_EQ(global.playerScore, 40);
    EXPECT_EQ(scoreRefreshes, 0);

    // The second argument removes the enemy from its list and from the stage, and the third adds
    // 100 points, so 40 becomes 140 with one refresh of the displayed score.
    EXPECT_EQ(ZPGameUtils::checkEnemyCollision(bullet.get(), true, true), first);
    EXPECT_EQ(vars().listItemsEnemy1, (ZPGameVars::ItemList{missed, second}));
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), root.get());
    EXPECT_EQ(global.playerScore, 140);
    EXPECT_EQ(scoreRefreshes, 1);

    // Removed without points, so the score stays at 140.
    EXPECT_EQ(ZPGameUtils::checkEnemyCollision(bullet.get(), true, false), second);
    EXPECT_EQ(global.playerScore, 140);
    // Kind 2 only once no enemy of kind 1 is touched.
    EXPECT_EQ(ZPGameUtils::checkEnemyCollision(bullet.get(), true, true), rising);
    EXPECT_TRUE(vars().listItemsEnemy2.empty());
    // Both lists now hold nothing that the bullet touches; the missed enemy is still in the first
    // one.
    EXPECT_EQ(ZPGameUtils::checkEnemyCollision(bullet.get(), true, true), nullptr);
    EXPECT_EQ(global.playerScore, 240);
    EXPECT_EQ(ZPGameUtils::checkEnemyCollision(nullptr), nullptr);
}

TEST_F(GameUtilsStage, RemovingAnEnemyReleasesTheBulletHomingOnIt) {
    auto enemy = item(600, 300, &vars().listItemsEnemy1);
    auto homing = item(590, 300, &vars().listItemsShootedBullets);
    // Homing takes both the mode and a target, and the rotation of 25 stands for a bullet already
    // turned towards its enemy.
    homing->zpTargetingMode = true;
    homing->zpTargetedEnemy = enemy;
    homing->setRotation(25);
    enemy->targetedByBullet = true;

    auto straight = item(595, 300);
    // A different bullet hits the enemy at 600..610 with its own 595..605. The homing bullet then
    // has to lose its target and fly level again, or it would chase an enemy that has left play.
    EXPECT_EQ(ZPGameUtils::checkEnemyCollision(straight.get(), true), enemy);
    EXPECT_EQ(homing->zpTargetedEnemy, nullptr);
    EXPECT_DOUBLE_EQ(homing->rotation(), 0);
}

TEST_F(GameUtilsStage, OnlyAHomingBulletIsBoundToItsEnemy) {
    auto enemy = item(600, 300, &vars().listItemsEnemy2);
    auto straight = item(100, 300, &vars().listItemsShootedBullets);
    straight->zpTargetedEnemy = enemy;  // not homing: does not count
    auto idle = item(110, 300, &vars().listItemsShootedBullets);
    // In homing mode but without a target, so it must not be taken for the bullet of this enemy
    // either.
    idle->zpTargetingMode = true;
    auto homing = item(120, 300, &vars().listItemsShootedBullets);
    homing->zpTargetingMode = true;
    homing->zpTargetedEnemy = enemy;
    homing->setRotation(-40);
    enemy->targetedByBullet = true;

    // The third bullet in the list is the first one with both the mode and this enemy as target.
    EXPECT_EQ(ZPGameUtils::getTargetingBulletForEnemy(enemy.get()), homing);
    EXPECT_EQ(ZPGameUtils::getTargetingBulletForEnemy(nullptr), nullptr);
    EXPECT_FALSE(ZPGameUtils::unbindTargetedEnemyIfNeeded(nullptr));
    EXPECT_TRUE(ZPGameUtils::unbindTargetedEnemyIfNeeded(enemy.get()));
    EXPECT_EQ(homing->zpTargetedEnemy, nullptr);
    EXPECT_DOUBLE_EQ(homing->rotation(), 0);
    EXPECT_TRUE(enemy->targetedByBullet);  // the enemy is leaving play: its mark stays
    // The first call released the bullet, so there is nothing left to unbind.
    EXPECT_FALSE(ZPGameUtils::unbindTargetedEnemyIfNeeded(enemy.get()));
}

struct ClosestCase {
    const char* name;
    // Leaves out enemies to the left of the subject.
    bool onlyRight;
    // Leaves out enemies that a bullet is already homing on.
    bool skipTargeted;
    const char* expected;  // "" for none
};

class GameUtilsClosestEnemy : public GameUtilsStage,
                              public testing::WithParamInterface<ClosestCase> {};

TEST_P(GameUtilsClosestEnemy, Choice) {
    std::map<std::string, std::shared_ptr<ZPStageItem>> enemies{
        {"behind", item(50, 100, &vars().listItemsEnemy1)},           // 50 away, on the left
        {"ahead", item(300, 100, &vars().listItemsEnemy1)},           // 200 away
        {"ahead targeted", item(250, 100, &vars().listItemsEnemy2)},  // 150 away
        {"far", item(1300, 100, &vars().listItemsEnemy2)},            // beyond the stage width
    };
    // Set after the map is built, so that this is the only enemy with the mark.
    enemies["ahead targeted"]->targetedByBullet = true;
    auto subject = item(100, 100);
    const auto chosen = ZPGameUtils::getMostClosedEnemyToObject(subject.get(), GetParam().onlyRight,
                                                                GetParam().skipTargeted);
    const std::string expected = GetParam().expected;
    // The subject stands at x = 100. Looking ahead and skipping targeted ones leaves the enemy 200
    // away, allowing targeted ones gives the one 150 away, and allowing the left side gives the
    // one 50 away.
    EXPECT_EQ(chosen, expected.empty() ? nullptr : enemies[expected]);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameUtilsClosestEnemy,
                         testing::Values(ClosestCase{"AheadAndFree", true, true, "ahead"},
                                         ClosestCase{"AheadTargetedToo", true, false,
                                                     "ahead targeted"},
                                         ClosestCase{"BehindToo", false, true, "behind"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(GameUtilsStage, ClosestEnemyTiesGoToTheFirstAndTheStageWidthIsNeverChosen) {
    auto subject = item(0, 0);
    // Exactly as far away as the stage is wide, 1136, and already out of reach: a candidate must
    // be closer than that.
    auto atWidth = item(1136, 0, &vars().listItemsEnemy1);
    EXPECT_EQ(ZPGameUtils::getMostClosedEnemyToObject(subject.get()), nullptr);
    // Both new enemies are 300 away, one below and one to the right. Kind 1 is chosen although
    // kind 2 was put on the stage first.
    auto kind2 = item(0, 300, &vars().listItemsEnemy2);
    auto kind1 = item(300, 0, &vars().listItemsEnemy1);
    EXPECT_EQ(ZPGameUtils::getMostClosedEnemyToObject(subject.get()), kind1);
    EXPECT_EQ(ZPGameUtils::getMostClosedEnemyToObject(nullptr), nullptr);
}

TEST_F(GameUtilsStage, BringToFrontPutsTheObjectOnTopOfItsSiblings) {
    auto a = item(0, 0);
    auto b = item(0, 0);
    // The hero was the lowest child, so moving it to the top lets the two items slide down to
    // places 0 and 1 in their old order.
    ZPGameUtils::bringClipToFront(hero);
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1), hero.get());
    EXPECT_EQ(root->getChildAt(0), a.get());
    EXPECT_EQ(root->getChildAt(1), b.get());
    // An object without a parent has no siblings to pass, and null has to be accepted as well.
    auto loose = boxShape(1, 1);
    ZPGameUtils::bringClipToFront(loose);
    ZPGameUtils::bringClipToFront(nullptr);
    EXPECT_EQ(loose->parent(), nullptr);
}

TEST_F(GameUtilsStage, HeroFrameIsThePageOfTheCharactersFirstChild) {
    auto definition = std::make_shared<platform::ClipDefinition>();
    definition->className = "Skins";
    definition->pageCount = 9;
    t.runtime().library().defineClip(definition);
    auto character = std::make_shared<platform::Clip>();
    character->setName("character");
    auto skins = t.runtime().library().createAs<platform::Clip>("Skins");
    character->addChild(skins);
    // A second child that is a plain shape and has no pages; the frame change concerns the first
    // child.
    character->addChild(boxShape(5, 5));
    hero->addChild(character);
    ZPGameUtils::zpChangeHeroPlayerFrame(7);
    EXPECT_EQ(skins->currentPage(), 7);
}

// Seeds the game's random draws so that the next getRandom(0, 1000) gives `draw`; false when no
// seed of the first hundred thousand does.
bool seedForDraw(platform::Random& random, int draw) {
    // Tries the seeds in order and looks at the first draw of each.
    for (std::uint64_t seed = 1; seed <= 100000; ++seed) {
        random.reseed(seed);
        if (MyUtil::getRandom(0, 1000) == draw) {
            // The trial draw has used up the value, so the same seed is set again to make the next
            // draw repeat it.
            random.reseed(seed);
            return true;
        }
    }
    return false;
}

TEST_F(GameUtilsStage, RandomAwardFollowsTheDrawTable) {
    std::vector<int> raised;
    // Records the award asked for and answers with a count that is not negative, which stands for
    // a successful write.
    ZPGameUtils::hooks().raiseItemCount = [&](int award) {
        raised.push_back(award);
        return 4;
    };
    // The draws sit on both sides of each border: up to 500 gives award 0, 501 to 650 award 1, 651
    // to 750 award 2, 751 to 850 award 3, 851 to 999 award 4, and 1000 alone award 5.
    const std::vector<std::pair<int, int>> drawToAward{
        {0, 0},   {500, 0}, {501, 1}, {650, 1}, {651, 2},  {750, 2},
        {751, 3}, {850, 3}, {851, 4}, {999, 4}, {1000, 5},
    };
    for (const auto& [draw, award] : drawToAward) {
        ASSERT_TRUE(seedForDraw(t.runtime().random(), draw)) << "draw " << draw;
        raised.clear();
        // The argument turns the counter refresh off, so the raise hook is the only one this case
        // needs.
        EXPECT_EQ(ZPGameUtils::addRandomItem(false), award) << "draw " << draw;
        EXPECT_EQ(raised, std::vector<int>{award}) << "draw " << draw;
    }
}

TEST_F(GameUtilsStage, RandomAwardRefreshesTheCountersOnlyWhenAskedAndWritten) {
    int refreshes = 0;
    int count = 3;
    ZPGameUtils::hooks().refreshItemCounters = [&] { ++refreshes; };
    // Returns the captured variable, so changing it later changes what the store seems to answer.
    ZPGameUtils::hooks().raiseItemCount = [&](int) { return count; };

    EXPECT_GE(ZPGameUtils::addRandomItem(), 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_GE(ZPGameUtils::addRandomItem(false), 0);
    EXPECT_EQ(refreshes, 1);

    count = -1;  // the store refused the count
    EXPECT_EQ(ZPGameUtils::addRandomItem(), -1);
    EXPECT_EQ(refreshes, 1);

    // With no hook to raise a count the result is the same -1 as for a refused write.
    ZPGameUtils::hooks().raiseItemCount = nullptr;
    EXPECT_EQ(ZPGameUtils::addRandomItem(), -1);
}

TEST_F(GameUtilsStage, FlyingIconGrowsThenLandsOnItsTargetAndLeaves) {
    auto target = item(500, 20);
    // Differs from the horizontal scale of 1, so mixing up the two axes would show in the results.
    target->setScaleY(0.5);
    auto icon = std::make_shared<ZPStageItem>();
    icon->addChild(boxShape(40, 40));
    icon->setPosition(200, 90);
    std::vector<std::shared_ptr<DisplayObject>> finished;

    ZPGameUtils::animationAddElement(icon, target,
                                     [&](const auto& element) { finished.push_back(element); });
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1), icon.get());
    // The icon starts nearly transparent, on top of its siblings and with the target's scale on
    // both axes.
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.1);
    EXPECT_DOUBLE_EQ(icon->scaleX(), 1);
    EXPECT_DOUBLE_EQ(icon->scaleY(), 0.5);

    // Alpha moves only while the icon grows, so it reaches 1 in the frame the growing ends.
    const double startMs = t.runtime().clock().nowMs();
    // Steps frame by frame until the growing ends; the limit of 100 keeps a stuck animation from
    // looping forever.
    for (int frame = 0; frame < 100 && icon->alpha() < 1; ++frame) t.runtime().runFrames(1);
    // The end can be seen only at a frame, so the measured 600 ms may be off by up to two frames.
    EXPECT_NEAR(t.runtime().clock().nowMs() - startMs, 600, 2 * t.runtime().stage().frameMs());
    EXPECT_DOUBLE_EQ(icon->alpha(), 1);
    // Twice the target's scale on each axis: 2 from 1 and, below, 1 from 0.5.
    EXPECT_DOUBLE_EQ(icon->scaleX(), 2);
    EXPECT_DOUBLE_EQ(icon->scaleY(), 1);
    // Both shifts use the target's horizontal scale: 40 / 2 x (1 - 2) and 20 / 2 x (1 - 2).
    EXPECT_NEAR(icon->x(), 180, 1e-9);
    EXPECT_NEAR(icon->y(), 80, 1e-9);
    EXPECT_TRUE(finished.empty());

    // Covers the second leg, in which the icon flies to the target's position and shrinks back to
    // its scale.
    t.runtime().advanceManual(320);
    EXPECT_NEAR(icon->x(), 500, 1e-9);
    EXPECT_NEAR(icon->y(), 20, 1e-9);
    EXPECT_DOUBLE_EQ(icon->scaleX(), 1);
    EXPECT_DOUBLE_EQ(icon->scaleY(), 0.5);
    // The callback runs once, with the icon itself, and the icon has left the stage afterwards.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], icon);
    EXPECT_EQ(icon->parent(), nullptr);
}

TEST_F(GameUtilsStage, FlyingIconCanStayWhereItLanded) {
    auto target = item(500, 20);
    auto icon = std::make_shared<ZPStageItem>();
    icon->addChild(boxShape(40, 40));
    // No callback, and the last argument keeps the icon on the stage after landing.
    ZPGameUtils::animationAddElement(icon, target, nullptr, false);
    // More than the growing and the flight take together, so the icon has landed.
    t.runtime().advanceManual(1000);
    EXPECT_EQ(icon->parent(), root.get());
    EXPECT_NEAR(icon->x(), 500, 1e-9);
}

}  // namespace
