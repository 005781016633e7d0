/*
 * Checks what a run gives the player: diamonds from destroyed enemies, chests from a level up, and
 * the stored item that a chest awards. The fixture puts the stage straight into play without a
 * countdown; each test places plain 40 x 40 items where they will or will not meet, seeds the
 * random source for the draw it wants, then calls the game's event or a single FRAME() and reads
 * the item lists, score and counters. Seeding comes last before the event, because any draw in
 * between would use up the chosen number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/MyUtil.h"
#include "game/ZPConsumableItemsManager.h"
#include "game/ZPFrameEffect.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPStageItem.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "support/RunStage.h"
#include "widgets/ZPBmpFontTextField.h"

namespace {

using Item = std::shared_ptr<ZPStageItem>;
using ItemList = ZPGameVars::ItemList;

// The real stage in the middle of a run, with the hero's hit box at (114, 140) to (196, 190)
// on stage, the stored item counts at their defaults and the top bar showing them.
class RunRewards : public testing::Test {
protected:
    // A failed ASSERT returns from its function, which a constructor does not allow, so this is an
    // EXPECT. The lives are read for the effect of the call, before the top bar is refreshed from
    // the stored counts.
    RunRewards() {
        EXPECT_TRUE(stage.ready());
        global().playerIsPlaying = true;
        items().getCountItemsLives(true);
        ZPGameUI::updateAllCountItems(false);
        stage.frames(1);
    }

    static ZPGlobal& global() { return ZPGlobal::getInstance(); }
    static ZPGameVars& vars() { return ZPGameVars::getInstance(); }
    static ZPConsumableItemsManager& items() { return ZPConsumableItemsManager::getInstance(); }
    static platform::Clip& root() { return *ZPGameUtils::thisTimeline(); }
    // The root clip's children but the passing effects (a pick-up's sparkle).
    static int piecesOnRoot() {
        int count = 0;
        for (const auto& child : root().children()) {
            // The comparison adds 1 for an ordinary child and 0 for an effect, so a sparkle that
            // comes or goes does not upset a before and after count.
            count += dynamic_cast<const ZPFrameEffect*>(child.get()) == nullptr;
        }
        return count;
    }

    // A 40 x 40 item with its top left corner at (x, y), last in its list and on the root clip.
    static Item item(ItemList& list, double x, double y) {
        // The item needs real art, as its size on stage comes from what it draws. Both the root
        // clip and the list hold it; the returned pointer lets a test ask about it after the game
        // has dropped it from both.
        auto art = std::make_shared<platform::DrawnArt>();
        art->rect({0, 0, 40, 40}, 0xFF336699);
        auto made = std::make_shared<ZPStageItem>();
        made->addChild(std::make_shared<platform::Shape>(art));
        made->setPosition(x, y);
        root().addChild(made);
        list.push_back(made);
        return made;
    }

    // Seeds the run's random source so that its next getRandom(min, max) draws `wanted`.
    void nextDrawWillBe(int min, int max, int wanted) {
        // Tries seeds in turn until one gives the wanted number. That trial uses up the draw, so
        // the source is set to the same seed again before returning. The range must be the one the
        // game will ask for, or the same seed may give another number.
        platform::Random& random = stage.runtime().random();
        for (std::uint64_t seed = 1; seed < 1000000; ++seed) {
            random.reseed(seed);
            if (MyUtil::getRandom(min, max) != wanted) continue;
            random.reseed(seed);
            return;
        }
        ADD_FAILURE() << "no seed draws " << wanted;
    }
    std::string shown(const char* field) {
        const auto text = stage.child<ZPBmpFontTextField>(field);
        return text ? text->text() : "";
    }

    RunStage stage;
};

struct DiamondDrawCase {
    int draw;
    bool diamond;
};

class RunRewardsDiamond : public RunRewards, public testing::WithParamInterface<DiamondDrawCase> {};

// The draws 390 and 391 pin the border, and 0 and 500 are the ends of the range. A diamond must
// appear exactly where the enemy was.
TEST_P(RunRewardsDiamond, AKillLeavesADiamondOnlyAboveThreeHundredNinety) {
    const Item enemy = item(vars().listItemsEnemy1, 400, 300);
    nextDrawWillBe(0, 500, GetParam().draw);
    ZPGameEvents::generateDiamondIfNeeded(enemy.get());
    const ItemList& diamonds = vars().listItemsDiamonds;
    ASSERT_EQ(diamonds.size(), GetParam().diamond ? 1u : 0u);
    if (!GetParam().diamond) return;
    EXPECT_DOUBLE_EQ(diamonds.front()->x(), 400);
    EXPECT_DOUBLE_EQ(diamonds.front()->y(), 300);
    EXPECT_TRUE(diamonds.front()->zpLocked);
}

INSTANTIATE_TEST_SUITE_P(Draws, RunRewardsDiamond,
                         testing::Values(DiamondDrawCase{0, false}, DiamondDrawCase{390, false},
                                         DiamondDrawCase{391, true}, DiamondDrawCase{500, true}));

// This draw would leave a diamond for a real enemy, so only the null enemy can explain the empty
// list.
TEST_F(RunRewards, NoEnemyNoDiamond) {
    nextDrawWillBe(0, 500, 500);
    ZPGameEvents::generateDiamondIfNeeded(nullptr);
    EXPECT_TRUE(vars().listItemsDiamonds.empty());
}

// With both flags false the enemy is not destroyed but rises off the top of the stage.
struct KillCase {
    const char* name;
    bool byBullet;
    bool byShield;
    bool diamond;
};

class RunRewardsKill : public RunRewards, public testing::WithParamInterface<KillCase> {};

// Every draw here would leave a diamond.
TEST_P(RunRewardsKill, OnlyDestroyedEnemiesMayLeaveADiamond) {
    const KillCase& c = GetParam();
    if (c.byShield) ZPGamePowers::getInstance().enablePowerEffectChargeAttack(true);
    // The enemies start this much further right, so that moving left by one step of the game's
    // speed brings them to the meeting point, such as x 600 where the bullet is.
    const double speed = ZPGameUtils::gameSpeed();
    if (c.byShield) {
        item(vars().listItemsEnemy2, 150 + speed, 150);
    } else if (c.byBullet) {
        item(vars().listItemsEnemy2, 600 + speed, 300);
        item(vars().listItemsShootedBullets, 600, 300)->zpDestroyable = true;
    } else {
        // At y -39 the 40 pixel high enemy still has one pixel on stage; rising by 2 takes its
        // lower edge to -1, just out of sight.
        item(vars().listItemsEnemy2, 600 + speed, -39)->zpSpeed = 2;
    }
    nextDrawWillBe(0, 500, 500);
    ZPGameEvents::FRAME();
    EXPECT_TRUE(vars().listItemsEnemy2.empty());
    // All three ways score the same, so the diamond alone tells a destroyed enemy from one that
    // left.
    EXPECT_EQ(global().playerScore, 100);
    EXPECT_EQ(vars().listItemsDiamonds.size(), c.diamond ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, RunRewardsKill,
                         testing::Values(KillCase{"RisingOffTheTop", false, false, false},
                                         KillCase{"ByABullet", true, false, true},
                                         KillCase{"ByTheShield", false, true, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunRewards, ABulletKillInTheFrameOfADeathScoresButLeavesNothing) {
    // This enemy lies inside the hero's hit box and causes the death. It comes before the shot
    // enemy in the same list, so both happen within one frame.
    item(vars().listItemsEnemy1, 151, 150);
    const Item shot = item(vars().listItemsEnemy1, 701, 500);
    item(vars().listItemsShootedBullets, 700, 500)->zpDestroyable = true;
    nextDrawWillBe(0, 500, 500);
    ZPGameEvents::FRAME();
    EXPECT_FALSE(global().playerIsPlaying);
    EXPECT_EQ(shot->parent(), nullptr);
    EXPECT_EQ(global().playerScore, 100);
    EXPECT_TRUE(vars().listItemsDiamonds.empty());
    // Other explosions, such as the hero's, may be in the list; only the enemy's kind must be
    // absent.
    for (const Item& explosion : vars().listItemsExplosions) {
        EXPECT_NE(explosion->className(), "ExplosionEnemy");
    }
}

struct ChestDrawCase {
    int draw;
    bool chest;
};

class RunRewardsChest : public RunRewards, public testing::WithParamInterface<ChestDrawCase> {};

TEST_P(RunRewardsChest, ALevelUpBringsAChestOnlyAboveTwoHundred) {
    // Enough to reach level 2 in the next frame, the moment at which the chest is drawn for.
    global().playerScore = 1200;
    nextDrawWillBe(0, 500, GetParam().draw);
    ZPGameEvents::FRAME();
    ASSERT_EQ(global().currentLevel, 2);
    const ItemList& chests = vars().listItemsTreasureChest;
    ASSERT_EQ(chests.size(), GetParam().chest ? 1u : 0u);
    if (GetParam().chest) {
        EXPECT_DOUBLE_EQ(chests.front()->x(), ZPGameUtils::zpStageWidth());
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, RunRewardsChest,
                         testing::Values(ChestDrawCase{200, false}, ChestDrawCase{201, true},
                                         ChestDrawCase{500, true}));

struct AwardCase {
    const char* name;
    int draw;  // of getRandom(0, 1000)
    // Points to the manager's counting method for this item, so one test body serves all items.
    int (ZPConsumableItemsManager::*count)(bool);
    const char* icon;
    const char* counter;
    const char* counterText;
};

class RunRewardsAward : public RunRewards, public testing::WithParamInterface<AwardCase> {};

TEST_P(RunRewardsAward, AChestStoresItsItemAtOnceAndItsCounterShowsItWhenTheIconLands) {
    const AwardCase& c = GetParam();
    // The parentheses are needed, since a call binds more tightly than the .* operator.
    const int before = (items().*c.count)(true);
    const std::string shownBefore = shown(c.counterText);
    const auto counter = stage.child(c.counter);
    ASSERT_NE(counter, nullptr);
    item(vars().listItemsTreasureChest, 151, 150);
    nextDrawWillBe(0, 1000, c.draw);
    ZPGameEvents::FRAME();

    EXPECT_TRUE(vars().listItemsTreasureChest.empty());
    EXPECT_EQ((items().*c.count)(true), before + 1);
    EXPECT_EQ(global().playerScore, 0);
    // Held, so it can still be asked where it is once it has left the stage.
    const auto flying = root().childPtrAt(root().numChildren() - 1);
    ASSERT_EQ(flying->className(), c.icon);
    ASSERT_NE(flying, counter);
    // Centred by its own width: a 40 wide icon on a 1136 wide stage would start at 548.
    EXPECT_DOUBLE_EQ(flying->x(), (ZPGameUtils::zpStageWidth() - flying->width()) / 2);
    EXPECT_DOUBLE_EQ(flying->y(), 90);

    // Brackets the landing between 850 and 950 ms. Before it the counter shows the old number
    // although the item is already stored; after it the counter is up to date and the icon is
    // gone.
    stage.ms(850);
    EXPECT_EQ(shown(c.counterText), shownBefore);
    EXPECT_EQ(flying->parent(), &root());
    stage.ms(100);
    EXPECT_EQ(shown(c.counterText), std::to_string(before + 1));
    EXPECT_EQ(flying->parent(), nullptr);
}

// One draw for each kind of item; 999 and 1000 also pin the border between god modes and lives.
INSTANTIATE_TEST_SUITE_P(
    Items, RunRewardsAward,
    testing::Values(AwardCase{"Bullets", 0, &ZPConsumableItemsManager::getCountItemsBullets,
                              "UITarget", "ui_bullets", "txt_bullets"},
                    AwardCase{"Magnets", 501, &ZPConsumableItemsManager::getCountItemsMagnet,
                              "UIMagnet", "ui_magnets", "txt_magnets"},
                    AwardCase{"CoinGenerators", 750,
                              &ZPConsumableItemsManager::getCountItemsCoinGenerator,
                              "UICoinGenerator", "ui_coin_generators", "txt_coin_generators"},
                    AwardCase{"Charges", 850, &ZPConsumableItemsManager::getCountItemsCharge,
                              "UIChargeAttack", "ui_charges", "txt_charges"},
                    AwardCase{"GodModes", 999, &ZPConsumableItemsManager::getCountItemsGodMode,
                              "UIGodMode", "ui_godmodes", "txt_godmodes"},
                    AwardCase{"Lives", 1000, &ZPConsumableItemsManager::getCountItemsLives,
                              "UILives", "ui_lives", "txt_lives"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunRewards, AChestWhoseItemCannotBeStoredGivesAndShowsNothing) {
    // A copy, so the later comparison sees any change to the stored items.
    const nlohmann::json storedBefore = stage.global().sharedGameObj->data()["cn_its"];
    // Without this entry the item cannot be stored, which is the failure under test.
    stage.global().sharedGameObj->data().erase("inst_id");
    item(vars().listItemsTreasureChest, 151, 150);
    const int childrenBefore = piecesOnRoot();
    ZPGameEvents::generateItemForTreasureChest();
    EXPECT_EQ(piecesOnRoot(), childrenBefore);
    ZPGameEvents::FRAME();
    EXPECT_TRUE(vars().listItemsTreasureChest.empty());
    // One fewer because the chest itself is taken from the stage; an icon in its place would keep
    // the count level.
    EXPECT_EQ(piecesOnRoot(), childrenBefore - 1);
    EXPECT_EQ(stage.global().sharedGameObj->data()["cn_its"], storedBefore);
}

}  // namespace
