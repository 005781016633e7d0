/*
 * Runs the resets of the individual managers one after another and empties the table of hooks they
 * share.
 */
#include "game/ZPGameSingletons.h"

#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPHomePageManager.h"
#include "game/ZPHowToPlayManager.h"
#include "game/ZPSettingsManager.h"
#include "game/ZPThemeManager.h"
#include "game/ZPTreasureGiftManager.h"
#include "game/ZPWeaponManager.h"
#include "utility/ZPGoogleAnalytics.h"

void forgetGameSingletonsForTests() {
    ZPGameInitializers::resetForTests();
    ZPHomePageManager::resetForTests();
    ZPTreasureGiftManager::resetForTests();
    ZPHowToPlayManager::resetForTests();
    ZPSettingsManager::resetForTests();
    ZPConsumableItemsManager::resetForTests();
    ZPGamePowers::resetForTests();
    ZPWeaponManager::resetForTests();
    ZPThemeManager::resetForTests();
    ZPGameVars::resetForTests();
    // Drops the installed callbacks. The powers set theirs again when getInstance next creates
    // them; hooks set elsewhere stay empty until that code installs them again.
    ZPGameUtils::hooks() = {};
    ZPGoogleAnalytics::resetForTests();
}
