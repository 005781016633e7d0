// Placeholder bodies while the real ones are written.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "game/ZPGameUI.h"

void ZPGameUI::installHooks() {}
void ZPGameUI::showPauseMenuButton(bool show) {}
void ZPGameUI::showInGameTopBarItems(bool show) {}
void ZPGameUI::showGameFingerprint(bool show) {}
void ZPGameUI::setFingerprintPosition(bool bottomRight) {}
void ZPGameUI::showPauseMenu(bool show) {}
void ZPGameUI::showContinueWithLifeMenu(bool show) {}
void ZPGameUI::showTreasureChestGiftPopup(bool show, bool useAnimation, std::function<void(bool)> onComplete) {}
void ZPGameUI::showGenericLoading(bool show, bool modal) {}
void ZPGameUI::hideAllUIElements() {}
void ZPGameUI::enableFingerprint(bool enable) {}
void ZPGameUI::updateDisplayedScore() {}
void ZPGameUI::updateAllCountItems(bool fetchFromDisk) {}
void ZPGameUI::updateCountItemsLives(bool fetchFromDisk) {}
void ZPGameUI::updateCountItemsBullets(bool fetchFromDisk) {}
void ZPGameUI::updateCountItemsMagnet(bool fetchFromDisk) {}
void ZPGameUI::updateCountItemsCharge(bool fetchFromDisk) {}
void ZPGameUI::updateCountItemsGodMode(bool fetchFromDisk) {}
void ZPGameUI::updateCountItemsCoinGenerator(bool fetchFromDisk) {}
void ZPGameUI::show_info(const std::string& text, std::function<void()> onFinish) {}
void ZPGameUI::hide_info(std::function<void()> onFinish) {}
void ZPGameUI::showCountDownToStart(std::function<void()> onComplete) {}
void ZPGameUI::start_controls() {}
void ZPGameUI::stop_controls() {}
void ZPGameUI::updateZindexScene() {}
void ZPGameUI::generateCloudsEntropy() {}
void ZPGameUI::showHomePage(bool trackOnGA) {}
void ZPGameUI::showNewGamePage() {}
void ZPGameUI::showInstruction() {}
void ZPGameUI::showMainSettings() {}
