/*
 * Checks the hero's power switches against the game's real content. A table ties a power's enable
 * call to its flag in ZPGamePowers and to the effect clip on the hero, and the fixture reads flags
 * and clips back as two lists in table order. The parameterized cases switch one power at a time,
 * and the fixture cases cover a missing hero, a full reset and a refresh after a continue. The
 * last case leaves the table aside and checks how the charge and god mode switches change hero
 * collisions and the game speed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/ZPGamePowers.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "platform/content/ContentLoader.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "support/GlobalTestRuntime.h"
#include "support/RealStage.h"
#include "widgets/ZPBmpFontTextField.h"

namespace {

// One power as the powers offer it.
struct PowerRow {
    const char* name;
    void (ZPGamePowers::*enable)(bool);
    bool ZPGamePowers::*flag;
    const char* effectClip;
};

void PrintTo(const PowerRow& row, std::ostream* os) {
    *os << row.name;
}

// The row order is the index order of the lists from flags() and shown(), so {true, false, false,
// true} reads as magnet and coin generator on. Reordering the rows changes the meaning of such
// literals in the tests below.
const std::vector<PowerRow> kPowers{
    {"Magnet", &ZPGamePowers::enablePowerEffectMagnet, &ZPGamePowers::heroPowerMagnetEffect,
     "magnetic_field_zp"},
    {"GodMode", &ZPGamePowers::enablePowerEffectGodMode, &ZPGamePowers::heroPowerGodModeEffect,
     "god_mode_sphere"},
    {"ChargeAttack", &ZPGamePowers::enablePowerEffectChargeAttack,
     &ZPGamePowers::heroPowerChargeAttackEffect, "charge_shield"},
    {"CoinGenerator", &ZPGamePowers::enablePowerEffectCoinGeneratorMode,
     &ZPGamePowers::heroPowerCoinsGeneratorEffect, "coins_gen_aura"},
};

// The game's real content on the runtime's stage, the global object on its root clip, and the
// powers, all off.
class PowersStage : public testing::Test {
protected:
    // ASSERT macros cannot be used in a constructor, so a failed load is only recorded here and
    // the hero may stay null. The tests that need the hero assert it themselves.
    PowersStage() {
        platform::Runtime& runtime = t.runtime();
        EXPECT_TRUE(loadRealStage(runtime));
        hero = ZPGameUtils::zpHeroPlayer();
    }
    ZPGamePowers& powers() { return ZPGamePowers::getInstance(); }
    // Null when there is no hero or the hero has no child of that name.
    platform::DisplayObject* effect(const char* name) {
        return hero ? hero->getChildByName(name) : nullptr;
    }
    // Which of the four flags are on and which effect clips show, in the table's order.
    std::vector<bool> flags() {
        std::vector<bool> on;
        on.reserve(kPowers.size());
        for (const PowerRow& p : kPowers) on.push_back(powers().*p.flag);
        return on;
    }
    // Dereferences all four effect clips unchecked, so a test may call it only while the hero has
    // them all.
    std::vector<bool> shown() {
        std::vector<bool> visible;
        visible.reserve(kPowers.size());
        for (const PowerRow& p : kPowers) visible.push_back(effect(p.effectClip)->visible());
        return visible;
    }
    // A box on the root clip covering the stage rectangle given.
    std::shared_ptr<platform::Shape> enemyAt(double x, double y, double w, double h) {
        // The art starts at its own origin, so the position set below is the top left corner of
        // the covered rectangle.
        auto art = std::make_shared<platform::DrawnArt>();
        art->rect({0, 0, w, h}, 0xFF336699);
        auto box = std::make_shared<platform::Shape>(art);
        box->setPosition(x, y);
        t.runtime().stage().root()->addChild(box);
        return box;
    }

    // Declared before the hero pointer, so the hero is released before the runtime is torn down.
    GlobalTestRuntime t;
    std::shared_ptr<platform::Clip> hero;
};

class PowerSwitch : public PowersStage, public testing::WithParamInterface<PowerRow> {};

TEST_P(PowerSwitch, ShowsItsEffectExactlyWhileItsFlagIsOn) {
    const PowerRow& row = GetParam();
    ASSERT_TRUE(hero);
    for (const PowerRow& p : kPowers) ASSERT_TRUE(effect(p.effectClip)) << p.effectClip;
    const std::vector<bool> none(kPowers.size(), false);
    EXPECT_EQ(flags(), none);
    EXPECT_EQ(shown(), none);

    (powers().*row.enable)(true);
    std::vector<bool> only = none;
    // Comparing the member pointers marks the one row under test; the other three must stay off.
    for (std::size_t i = 0; i < kPowers.size(); ++i) only[i] = kPowers[i].flag == row.flag;
    EXPECT_EQ(flags(), only);
    EXPECT_EQ(shown(), only);

    (powers().*row.enable)(false);
    EXPECT_EQ(flags(), none);
    EXPECT_EQ(shown(), none);
}

TEST_P(PowerSwitch, AHeroWithoutTheEffectClipOnlyKeepsTheFlag) {
    const PowerRow& row = GetParam();
    ASSERT_TRUE(hero);
    // Only this power's clip goes, so the switch has a hero but nothing to show on it.
    hero->removeChild(effect(row.effectClip));
    (powers().*row.enable)(true);
    EXPECT_TRUE(powers().*row.flag);
    (powers().*row.enable)(false);
    EXPECT_FALSE(powers().*row.flag);
}

INSTANTIATE_TEST_SUITE_P(Powers, PowerSwitch, testing::ValuesIn(kPowers),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PowersStage, WithoutAHeroTheFlagsStillChange) {
    // The fixture still holds the hero, but it is off the root clip. Only flags are compared from
    // here on.
    t.runtime().stage().root()->removeChild(hero.get());
    for (const PowerRow& p : kPowers) (powers().*p.enable)(true);
    EXPECT_EQ(flags(), std::vector<bool>(kPowers.size(), true));
    powers().disableAllPowerEffects();
    EXPECT_EQ(flags(), std::vector<bool>(kPowers.size(), false));
}

TEST_F(PowersStage, ARunStartSwitchesEveryPowerOff) {
    for (const PowerRow& p : kPowers) (powers().*p.enable)(true);
    EXPECT_EQ(shown(), std::vector<bool>(kPowers.size(), true));
    powers().disableAllPowerEffects();
    EXPECT_EQ(flags(), std::vector<bool>(kPowers.size(), false));
    EXPECT_EQ(shown(), std::vector<bool>(kPowers.size(), false));
}

TEST_F(PowersStage, AContinuedRunShowsTheEffectsOfItsFlagsAgain) {
    powers().enablePowerEffectMagnet(true);
    powers().enablePowerEffectCoinGeneratorMode(true);
    // Whatever the death and the continue overlay did to the hero's clips.
    for (const PowerRow& p : kPowers) effect(p.effectClip)->setVisible(false);
    // The shield is made visible although its flag is off, so the refresh has to hide clips as
    // well as show them.
    effect("charge_shield")->setVisible(true);
    powers().refreshPowerEffectsOnHero();
    // The inner parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, false, true}));
}

TEST_F(PowersStage, TheChargeAttackWinsOverGodModeUntilItEnds) {
    ASSERT_TRUE(hero);
    // Without a run in progress the collision check answers 0 whatever is touched.
    ZPGlobal::getInstance().playerIsPlaying = true;
    ZPGameVars::getInstance().speed = 4;
    const platform::Rect hit = effect("hit")->getBounds(nullptr);
    const platform::Rect shield = effect("charge_shield")->getBounds(nullptr);
    // The second box starts 4 inside the shield's right edge and must lie clear of the hit box, or
    // it could not tell the two areas apart.
    ASSERT_GT(shield.right() - 4, hit.right());
    const auto onHitBox = enemyAt(hit.x + 1, hit.y + 1, 4, 4);
    const auto onShieldOnly = enemyAt(shield.right() - 4, hit.y + 1, 3, 3);

    struct Step {
        bool charge;
        bool god;
        int onHitBox;
        int onShieldOnly;
        double speed;
    };
    // With the base speed of 4, the charge adds 6 and gives 10. Result 2 means the target is
    // destroyed, 1 that the hero is hit and 0 that nothing happens.
    const std::vector<Step> steps{
        {true, true, 2, 2, 10},   // both on: the shield destroys what it touches
        {false, true, 0, 0, 4},   // the 2 s charge ended: enemies pass through
        {false, false, 1, 0, 4},  // god mode ended: the hit box kills
        {true, false, 2, 2, 10},  // the charge alone
    };
    // Both switches are set again in each step, the charge first, so the steps run as one sequence
    // on the same powers object.
    for (const Step& s : steps) {
        powers().enablePowerEffectChargeAttack(s.charge);
        powers().enablePowerEffectGodMode(s.god);
        const std::string at =
            std::string("charge ") + (s.charge ? "on" : "off") + ", god " + (s.god ? "on" : "off");
        EXPECT_EQ(ZPGameUtils::checkHeroCollision(onHitBox.get()), s.onHitBox) << at;
        EXPECT_EQ(ZPGameUtils::checkHeroCollision(onShieldOnly.get()), s.onShieldOnly) << at;
        EXPECT_DOUBLE_EQ(ZPGameUtils::gameSpeed(), s.speed) << at;
    }
}

}  // namespace
