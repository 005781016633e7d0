#include "app/RunStateReport.h"

#include <memory>

#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"
#include "game/ZPWeaponManager.h"
#include "platform/app/Runtime.h"
#include "widgets/ZPFingerprint.h"

namespace {

using nlohmann::json;

json timerState(const std::shared_ptr<platform::Timer>& timer) {
    if (!timer) return nullptr;
    return {{"delay", timer->delay()}, {"running", timer->running()}};
}

json gameVarsState() {
    const ZPGameVars& vars = ZPGameVars::getInstance();
    return {
        {"speed", vars.speed},
        {"speed_limit", vars.speed_limit},
        {"mouse_down", vars.mouse_down},
        {"level", ZPGlobal::getInstance().currentLevel},
        {"lists",
         {{"enemy1", vars.listItemsEnemy1.size()},
          {"enemy2", vars.listItemsEnemy2.size()},
          {"coins", vars.listItemsCoins.size()},
          {"diamonds", vars.listItemsDiamonds.size()},
          {"treasureChests", vars.listItemsTreasureChest.size()},
          {"explosions", vars.listItemsExplosions.size()},
          {"bullets", vars.listItemsShootedBullets.size()}}},
        {"timers",
         {{"enemy1", timerState(vars.timerCreateEnemy1)},
          {"enemy2", timerState(vars.timerCreateEnemy2)},
          {"coins", timerState(vars.timerCreateCoin)}}},
    };
}

json powersState() {
    const ZPGamePowers& powers = ZPGamePowers::getInstance();
    return {{"magnet", powers.heroPowerMagnetEffect},
            {"godMode", powers.heroPowerGodModeEffect},
            {"chargeAttack", powers.heroPowerChargeAttackEffect},
            {"coinsGenerator", powers.heroPowerCoinsGeneratorEffect}};
}

json countsState() {
    ZPConsumableItemsManager& items = ZPConsumableItemsManager::getInstance();
    return {{"lives", items.getCountItemsLives()},
            {"bullets", items.getCountItemsBullets()},
            {"magnets", items.getCountItemsMagnet()},
            {"godModes", items.getCountItemsGodMode()},
            {"charges", items.getCountItemsCharge()},
            {"coinGenerators", items.getCountItemsCoinGenerator()}};
}

json fingersState() {
    const auto controller = ZPGameUtils::zpStageChild<ZPFingerprint>("gameFingerprint");
    if (!controller) return nullptr;
    const bool enabled[] = {controller->isFingerEnabled0(), controller->isFingerEnabled1(),
                            controller->isFingerEnabled2(), controller->isFingerEnabled3(),
                            controller->isFingerEnabled4()};
    const bool reloading[] = {controller->isReloadingFinger0(), controller->isReloadingFinger1(),
                              controller->isReloadingFinger2(), controller->isReloadingFinger3(),
                              controller->isReloadingFinger4()};
    json fingers = json::array();
    for (int i = 0; i < ZPFingerprint::FINGER_COUNT; ++i) {
        fingers.push_back({{"enabled", enabled[i]}, {"reloading", reloading[i]}});
    }
    return fingers;
}

json heroState() {
    const auto hero = ZPGameUtils::zpHeroPlayer();
    if (!hero) return nullptr;
    return {{"x", hero->x()},
            {"y", hero->y()},
            {"rotation", hero->rotation()},
            {"visible", hero->visible()}};
}

json menuState() {
    const auto menu = ZPGameUtils::zpGameMenu();
    if (!menu) return nullptr;
    return {{"page", menu->currentPage()}, {"visible", menu->visible()}};
}

// The volume every sound plays at, and whether a fade is moving it.
json soundState() {
    platform::SoundSystem& sound = platform::Runtime::current().sound();
    return {{"volume", sound.globalVolume()},
            {"fading",
             platform::Runtime::current().tweens().isTweening(sound.globalVolumeTarget().get())}};
}

}  // namespace

void reportRunState(json& state) {
    ZPThemeManager& themes = ZPThemeManager::getInstance();
    state["zpGameVars"] = gameVarsState();
    state["powers"] = powersState();
    state["counts"] = countsState();
    state["weapon"] = ZPWeaponManager::getCurrentWeaponIndex();
    state["theme"] = themes.getThemeIndex();
    state["skin"] = themes.getHeroSkinIndex();
    state["fingers"] = fingersState();
    state["hero"] = heroState();
    state["menu"] = menuState();
    state["sound"] = soundState();
}
