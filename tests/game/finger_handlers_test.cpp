/*
 * Taps the fingers of the game's on-screen controller and checks what the bound item handlers do
 * with each tap. A tap on fingers 1 to 4 spends one stored item, switches a power on and starts a
 * reload; the end of that reload switches the power off and decides whether the finger stays
 * enabled. A tap on finger 0 pays bullets, refreshes the counters and then fires. The fixture has
 * to load the stage, set up the reload times and bind the handlers before any finger is tapped.
 * Time moves only when a test advances it, so results can be checked on either side of a reload's
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPStageItem.h"
#include "game/ZPWeaponManager.h"
#include "platform/content/ContentLoader.h"
#include "platform/events/TouchEvent.h"
#include "support/GlobalTestRuntime.h"
#include "support/RealStage.h"
#include "widgets/ZPBmpFontTextField.h"
#include "widgets/ZPFingerprint.h"

namespace {

using Items = ZPConsumableItemsManager;

// The game's real stage at the start of a run: the controller with the run's reloads and the
// item handlers bound, every finger enabled, the coin timer running at its normal delay, and
// a counter refresh that counts its calls and, like the top bar, falls back to weapon 0 when
// the bullets no longer pay for the selected one.
class FingerHandlers : public testing::Test {
protected:
    // A constructor can't use gtest's ASSERT macros, since they return from a void function, so a
    // failed load is reported and left by hand. The installation id comes before the first count
    // read because storing counts depends on it.
    FingerHandlers() {
        platform::Runtime& runtime = t.runtime();
        ZPGlobal* loaded = loadRealStage(runtime);
        EXPECT_TRUE(loaded);
        if (!loaded) return;
        ZPGlobal& global = *loaded;
        EXPECT_TRUE(global.getLocalParseInstallationId(true, true));
        items().getCountItemsLives(true);  // a run's first read stores the starting counts
        controller = runtime.stage().root()->child<ZPFingerprint>("gameFingerprint");

        // Runs inside the handler, between paying and firing, so a fallback to weapon 0 here
        // decides which weapon the same tap fires. It captures this and is valid only while the
        // fixture lives.
        ZPGameUtils::hooks().refreshItemCounters = [this] {
            ++counterRefreshes;
            ZPWeaponManager::applyLowBulletsFallback(items().getCountItemsBullets());
        };
        ZPGamePowers::getInstance();
        coinTimer = runtime.timers().create(ZPGameVars::coinCreationDelay);
        ZPGameVars::getInstance().timerCreateCoin = coinTimer;
        coinTimer->start();

        // One reload time in seconds per finger, 0 to 4. Those of fingers 1 to 4 must agree with
        // the power durations in the table below, since a power ends with its reload.
        controller->setupFingerprintReloads(0, 10, 2, 10, 15);
        items().bindFingerprintEvents();
        controller->enableFinger0(true);
        for (int i = 1; i < ZPFingerprint::FINGER_COUNT; ++i) enable(i, true);
    }
    static Items& items() { return Items::getInstance(); }
    static ZPGamePowers& powers() { return ZPGamePowers::getInstance(); }
    static ZPGameVars::ItemList& bullets() {
        return ZPGameVars::getInstance().listItemsShootedBullets;
    }

    // The handlers run before dispatchEvent returns, so a test can check counts and powers right
    // after the tap.
    void tap(int index) {
        platform::TouchEvent event(platform::TouchEvent::TOUCH_TAP, true, 0, true, {0, 0});
        controller->child<platform::Clip>("finger" + std::to_string(index))->dispatchEvent(event);
    }
    // Moves the runtime's clock by hand, in milliseconds: seconds(0.2) advances it by 200 without
    // any real waiting.
    void seconds(double s) { t.runtime().advanceManual(s * 1000); }
    // Takes 1 to 4 only. Slot 0 is null because enableFinger0 also accepts an image and is called
    // directly.
    void enable(int index, bool on) {
        void (ZPFingerprint::*enablers[])(bool) = {
            nullptr, &ZPFingerprint::enableFinger1, &ZPFingerprint::enableFinger2,
            &ZPFingerprint::enableFinger3, &ZPFingerprint::enableFinger4};
        (controller->*enablers[index])(on);
    }
    bool enabled(int index) const {
        bool (ZPFingerprint::*queries[])()
            const = {&ZPFingerprint::isFingerEnabled0, &ZPFingerprint::isFingerEnabled1,
                     &ZPFingerprint::isFingerEnabled2, &ZPFingerprint::isFingerEnabled3,
                     &ZPFingerprint::isFingerEnabled4};
        return (controller->*queries[index])();
    }
    bool reloading(int index) const {
        bool (ZPFingerprint::*queries[])()
            const = {&ZPFingerprint::isReloadingFinger0, &ZPFingerprint::isReloadingFinger1,
                     &ZPFingerprint::isReloadingFinger2, &ZPFingerprint::isReloadingFinger3,
                     &ZPFingerprint::isReloadingFinger4};
        return (controller->*queries[index])();
    }
    // Matches a whole logged line, not a part of one.
    bool logged(const std::string& line) const {
        return std::find(t.lines().begin(), t.lines().end(), line) != t.lines().end();
    }

    // Declared first so that it is destroyed last: the timer is released, and the plain controller
    // pointer is gone, before the runtime they came from.
    GlobalTestRuntime t;
    ZPFingerprint* controller = nullptr;
    std::shared_ptr<platform::Timer> coinTimer;
    int counterRefreshes = 0;
};

// One power finger: the item it spends, the power it switches on and how long that lasts.
struct PowerFinger {
    const char* name;
    int finger;
    // Member pointers let one test body serve the four powers. A call through them has no default
    // arguments, so the flag must be given each time.
    int (Items::*get)(bool);
    bool (Items::*set)(int);
    bool ZPGamePowers::*power;
    // Must equal the finger's reload time set in the fixture, or the checks around the end of the
    // reload miss it.
    int seconds;
    const char* failureLine;
};

// gtest picks this up to name the row in its messages; without it the struct would be printed as
// raw bytes.
void PrintTo(const PowerFinger& row, std::ostream* os) {
    *os << row.name;
}

const std::vector<PowerFinger> kPowerFingers{
    {"Magnet", 1, &Items::getCountItemsMagnet, &Items::setCountItemsMagnet,
     &ZPGamePowers::heroPowerMagnetEffect, ZPGamePowers::durationPowerEffectMagnet,
     "Unable to update the amount of magnet on disk"},
    {"ChargeAttack", 2, &Items::getCountItemsCharge, &Items::setCountItemsCharge,
     &ZPGamePowers::heroPowerChargeAttackEffect, ZPGamePowers::durationPowerEffectChargeAttack,
     "Unable to update the amount of charge on disk"},
    {"GodMode", 3, &Items::getCountItemsGodMode, &Items::setCountItemsGodmode,
     &ZPGamePowers::heroPowerGodModeEffect, ZPGamePowers::durationPowerEffectGodMode,
     "Unable to update the amount of god mode on disk"},
    {"CoinGenerator", 4, &Items::getCountItemsCoinGenerator, &Items::setCountItemsCoinsGenerator,
     &ZPGamePowers::heroPowerCoinsGeneratorEffect, ZPGamePowers::durationPowerEffectCoinGenerator,
     "Unable to update the amount of coin generator on disk"},
};

class PowerFingerHandlers : public FingerHandlers, public testing::WithParamInterface<PowerFinger> {
protected:
    // Passes true to read the count back from storage, so a write that failed would show here.
    int stored() { return (items().*GetParam().get)(true); }
    bool powerOn() { return powers().*GetParam().power; }
};

// Spends the count from 1 to 0. The power stays on for the whole reload even though nothing is
// left, and the finger is disabled only when the reload completes.
TEST_P(PowerFingerHandlers, TheLastItemLastsOneReloadThenTheFingerGoesOff) {
    const PowerFinger& p = GetParam();
    ASSERT_TRUE((items().*p.set)(1));
    tap(p.finger);
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(powerOn());
    EXPECT_TRUE(reloading(p.finger));
    EXPECT_EQ(counterRefreshes, 1);

    // The two steps straddle the end: with a 10-second reload the checks fall at 9.9 and 10.1
    // seconds.
    seconds(p.seconds - 0.1);
    tap(p.finger);  // dropped while the reload runs
    EXPECT_TRUE(powerOn());
    EXPECT_EQ(counterRefreshes, 1);

    seconds(0.2);
    EXPECT_FALSE(powerOn());
    EXPECT_FALSE(enabled(p.finger));
}

// Goes from 2 to 1 to 0. The completed reload finds one item left, so the finger stays enabled and
// the second tap works.
TEST_P(PowerFingerHandlers, WithItemsLeftTheFingerIsReadyAgainAfterItsReload) {
    const PowerFinger& p = GetParam();
    ASSERT_TRUE((items().*p.set)(2));
    tap(p.finger);
    seconds(p.seconds + 0.1);
    EXPECT_FALSE(powerOn());
    EXPECT_TRUE(enabled(p.finger));
    EXPECT_EQ((items().*p.get)(false), 1);

    tap(p.finger);
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(powerOn());
}

TEST_P(PowerFingerHandlers, AFailedWriteLeavesThePowerOffAndTheReloadRunning) {
    const PowerFinger& p = GetParam();
    ASSERT_TRUE((items().*p.set)(2));
    // Without this entry the count can't be written. It is erased after the count is set to 2, as
    // that write needs it too. The handler then logs and stops before the power and the counter
    // refresh, while the reload started by the tap runs on.
    ZPGlobal::getInstance().sharedGameObj->data().erase("inst_id");
    tap(p.finger);
    EXPECT_TRUE(logged(p.failureLine));
    EXPECT_FALSE(powerOn());
    EXPECT_EQ(counterRefreshes, 0);
    EXPECT_TRUE(reloading(p.finger));
    seconds(p.seconds + 0.1);
    EXPECT_FALSE(powerOn());
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachPower, PowerFingerHandlers, testing::ValuesIn(kPowerFingers),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FingerHandlers, UnbindingEmptiesTheNineSlotsAndTapsSpendNothing) {
    EXPECT_FALSE(controller->onReloadCompletedFinger0);  // finger 0 has no reload to end
    items().unbindFingerprintEvents();
    // Goes over pointers to the slots, so the controller's own callbacks are checked and not
    // copies.
    for (const auto* slot :
         {&controller->onClickFinger0, &controller->onClickFinger1, &controller->onClickFinger2,
          &controller->onClickFinger3, &controller->onClickFinger4,
          &controller->onReloadCompletedFinger1, &controller->onReloadCompletedFinger2,
          &controller->onReloadCompletedFinger3, &controller->onReloadCompletedFinger4}) {
        EXPECT_FALSE(*slot);
    }
    for (int i = 0; i < ZPFingerprint::FINGER_COUNT; ++i) tap(i);
    EXPECT_EQ(items().getCountItemsBullets(true), Items::NEW_ENTRY_COUNT_BULLETS);
    EXPECT_EQ(items().getCountItemsMagnet(true), Items::NEW_ENTRY_COUNT_POWER_MAGNETS);
    EXPECT_TRUE(bullets().empty());
    EXPECT_FALSE(powers().heroPowerMagnetEffect);
}

// Taps with the starting count, which must therefore hold at least one coin generator.
TEST_F(FingerHandlers, CoinsComeFasterOnlyWhileTheCoinGeneratorRuns) {
    tap(4);
    EXPECT_EQ(coinTimer->delay(), 1500);
    seconds(ZPGamePowers::durationPowerEffectCoinGenerator + 0.1);
    EXPECT_EQ(coinTimer->delay(), ZPGameVars::coinCreationDelay);
}

// The 30 paused seconds don't count: 4 + 5.9 gives 9.9 of the 10 seconds, and the last 0.2 passes
// the end.
TEST_F(FingerHandlers, APausedGodModeKeepsItsRemainingTime) {
    tap(3);
    seconds(4);
    controller->pauseAllRunningReloading();
    seconds(30);
    EXPECT_TRUE(powers().heroPowerGodModeEffect);
    controller->resumeAllRunningReloading();
    seconds(5.9);
    EXPECT_TRUE(powers().heroPowerGodModeEffect);
    seconds(0.2);
    EXPECT_FALSE(powers().heroPowerGodModeEffect);
}

// Weapon 1 costs two bullets, so 5 becomes 3. Three still pay for it, so the refresh keeps weapon
// 1 and the bullet carries its index.
TEST_F(FingerHandlers, AShotPaysTheWeaponsBulletsThenFires) {
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(1));
    ASSERT_TRUE(items().setCountItemsBullet(5));
    tap(0);
    EXPECT_EQ(items().getCountItemsBullets(true), 3);
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(bullets()[0]->zpWeaponIx, 1);
    EXPECT_EQ(counterRefreshes, 1);
}

// The first tap pays weapon 2's three bullets, 4 to 1. One bullet no longer pays for that weapon,
// so the refresh selects weapon 0 before the shot is made. The second tap costs one and leaves 0.
TEST_F(FingerHandlers, BulletsShortOfTheSelectedWeaponFireWeaponZero) {
    ASSERT_TRUE(ZPWeaponManager::setCurrentWeaponIndex(2));
    ASSERT_TRUE(items().setCountItemsBullet(4));
    tap(0);
    EXPECT_EQ(items().getCountItemsBullets(true), 1);
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(bullets()[0]->zpWeaponIx, 0);
    EXPECT_EQ(ZPWeaponManager::getCurrentWeaponIndex(), 0);

    tap(0);
    EXPECT_EQ(items().getCountItemsBullets(true), 0);
    EXPECT_EQ(bullets().size(), 2u);
}

TEST_F(FingerHandlers, AShootTapWithoutBulletsTurnsFingerZeroOffAndDropsItsWeaponImage) {
    // Puts an image in the holder first; otherwise finding the holder empty at the end would prove
    // nothing.
    controller->enableFinger0(true, ZPWeaponManager::getCurrentImageFingerprintOn());
    ASSERT_TRUE(items().setCountItemsBullet(0));
    tap(0);
    EXPECT_FALSE(enabled(0));
    const auto* holder =
        controller->child<platform::Clip>("finger0")->child<platform::DisplayObjectContainer>(
            "zp_custom_img_container");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_TRUE(bullets().empty());
    EXPECT_EQ(counterRefreshes, 0);
}

// The pause is checked before payment, so a refused shot keeps all five bullets and leaves the
// finger enabled.
TEST_F(FingerHandlers, AShotRefusedWhilePausedCostsNoBullets) {
    ASSERT_TRUE(items().setCountItemsBullet(5));
    ZPGlobal::getInstance().game_paused = true;
    tap(0);
    EXPECT_EQ(items().getCountItemsBullets(true), 5);
    EXPECT_TRUE(bullets().empty());
    EXPECT_TRUE(enabled(0));
}

}  // namespace
