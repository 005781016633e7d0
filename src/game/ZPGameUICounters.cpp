/*
 * Writes the run's numbers into the top bar and keeps the controller's fingers in step with them.
 * An item's refresh reads its count from the items manager, writes the text, then enables or
 * disables the matching finger unless that finger is reloading; lives have no finger. Bullets also
 * pass through the weapon fallback, which can change the weapon whose image the finger shows.
 */
#include <string>

#include "game/ZPGameFeedback.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameUIStage.h"
#include "game/ZPGlobal.h"
#include "game/ZPWeaponManager.h"

using namespace zpui;

namespace {

// Finger reloads of a run, in seconds: the bullets have none.
constexpr int kReloadFinger0 = 0;
// Magnet, charge, god mode and coin generator are fingers 1 to 4 in the refreshes below, and
// setupFingerprintReloads gets its times in that same order.
constexpr int kReloadMagnet = 10;
constexpr int kReloadCharge = 2;
constexpr int kReloadGodMode = 10;
constexpr int kReloadCoinGenerator = 15;

void setCounterText(const char* name, int count) {
    // A field that is missing or of another class is passed over, but the caller has read its
    // count by then.
    if (const auto field = ZPGameUtils::zpStageChild<ZPBmpFontTextField>(name)) {
        field->setText(std::to_string(count));
    }
}

// A power finger follows its cached count, unless its reload is running.
void refreshPowerFinger(bool (ZPFingerprint::*isReloading)() const,
                        void (ZPFingerprint::*enable)(bool), int cachedCount) {
    const auto controller = gameFingerprint();
    // A reloading finger is left alone even when its count has dropped to 0; the next refresh
    // after the reload settles it. Otherwise a count of 3 enables the finger and 0 disables it.
    if (!controller || ((*controller).*isReloading)()) return;
    ((*controller).*enable)(cachedCount > 0);
}

}  // namespace

void ZPGameUI::enableFingerprint(bool enable) {
    const auto controller = gameFingerprint();
    // Without a controller neither branch runs, so the item handlers stay bound or unbound as they
    // were.
    if (!controller) return;
    if (enable) {
        controller->setupFingerprintReloads(kReloadFinger0, kReloadMagnet, kReloadCharge,
                                            kReloadGodMode, kReloadCoinGenerator);
        items().bindFingerprintEvents();
    } else {
        controller->resetFingerprint();
        items().unbindFingerprintEvents();
    }
}

void ZPGameUI::updateDisplayedScore() {
    setCounterText("txt_score", ZPGlobal::getInstance().playerScore);
    ZPGameFeedback::scoreShown(ZPGlobal::getInstance().playerScore);
}

void ZPGameUI::updateAllCountItems(bool fetchFromDisk) {
    updateCountItemsLives(fetchFromDisk);
    updateCountItemsMagnet(fetchFromDisk);
    updateCountItemsGodMode(fetchFromDisk);
    updateCountItemsCharge(fetchFromDisk);
    updateCountItemsCoinGenerator(fetchFromDisk);
    updateCountItemsBullets(fetchFromDisk);
}

void ZPGameUI::updateCountItemsLives(bool fetchFromDisk) {
    setCounterText("txt_lives", items().getCountItemsLives(fetchFromDisk));
}

void ZPGameUI::updateCountItemsBullets(bool fetchFromDisk) {
    // The caller's fetchFromDisk applies to this read, which comes before the one that decides
    // about the finger.
    setCounterText("txt_bullets", items().getCountItemsBullets(fetchFromDisk));
    // The fallback may change the selected weapon, so it decides before the image is made.
    const bool canShoot = ZPWeaponManager::applyLowBulletsFallback(items().getCountItemsBullets());
    const auto controller = gameFingerprint();
    // The fallback has already run here, so the selected weapon can change even when there is no
    // controller or its finger is reloading.
    if (!controller || controller->isReloadingFinger0()) return;
    controller->enableFinger0(canShoot, canShoot
                                            ? ZPWeaponManager::getCurrentImageFingerprintOn()
                                            : ZPWeaponManager::getCurrentImageFingerprintOff());
}

void ZPGameUI::updateCountItemsMagnet(bool fetchFromDisk) {
    setCounterText("txt_magnets", items().getCountItemsMagnet(fetchFromDisk));
    refreshPowerFinger(&ZPFingerprint::isReloadingFinger1, &ZPFingerprint::enableFinger1,
                       items().getCountItemsMagnet());
}

void ZPGameUI::updateCountItemsCharge(bool fetchFromDisk) {
    setCounterText("txt_charges", items().getCountItemsCharge(fetchFromDisk));
    refreshPowerFinger(&ZPFingerprint::isReloadingFinger2, &ZPFingerprint::enableFinger2,
                       items().getCountItemsCharge());
}

void ZPGameUI::updateCountItemsGodMode(bool fetchFromDisk) {
    setCounterText("txt_godmodes", items().getCountItemsGodMode(fetchFromDisk));
    refreshPowerFinger(&ZPFingerprint::isReloadingFinger3, &ZPFingerprint::enableFinger3,
                       items().getCountItemsGodMode());
}

void ZPGameUI::updateCountItemsCoinGenerator(bool fetchFromDisk) {
    setCounterText("txt_coin_generators", items().getCountItemsCoinGenerator(fetchFromDisk));
    refreshPowerFinger(&ZPFingerprint::isReloadingFinger4, &ZPFingerprint::enableFinger4,
                       items().getCountItemsCoinGenerator());
}
