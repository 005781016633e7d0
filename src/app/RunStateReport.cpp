/*
 * Builds the game's part of the driver's state answer and handles the command that changes the
 * theme. reportRunState calls one small builder for each group of fields; these read the game's
 * singletons and stage objects as they are at that moment and keep nothing between calls. Objects
 * that may be missing, such as the hero, the menu or a timer, are reported as null, so a report
 * can be asked for at any point of the run. The enemy list and the collision search share one
 * ordering, from enemyLists.
 */
#include "app/RunStateReport.h"

#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <utility>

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
    // A timer that has not been created is null, which a script can tell from one that exists but
    // is stopped.
    if (!timer) return nullptr;
    return {{"delay", timer->delay()}, {"running", timer->running()}};
}

json gameVarsState() {
    // The lists are reported by their sizes only; the enemies are described one by one in
    // enemiesState. The level comes from ZPGlobal, not from these variables.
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
    // Without the controller on the stage the whole field is null, not an empty array.
    if (!controller) return nullptr;
    // The controller has a separate getter for each finger, so the answers are gathered into
    // arrays to be looped over. Both arrays hold five entries, and the loop below runs to
    // FINGER_COUNT: a higher count needs more entries here, or the loop reads past their end.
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

// The hit box and the enemies' boxes are both reported through here, so a script can compare them
// directly.
json stageBox(const platform::DisplayObject& object) {
    const platform::Rect r = object.getBounds(nullptr);
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

// A root child by its index, the way driver paths name objects without a name.
std::string rootPath(const platform::DisplayObject& object) {
    const auto root = ZPGameUtils::thisTimeline();
    // Without a root the path is "#-1". An index holds only for the moment of the report, since
    // adding or removing root children can shift it.
    return "#" + std::to_string(root ? root->getChildIndex(&object) : -1);
}

using EnemyList = std::pair<int, const ZPGameVars::ItemList*>;

// Holds pointers into the ZPGameVars singleton, so no list is copied; they are for use at once,
// not for keeping across frames. Kind 1 has to stay first, as both callers rely on this order.
std::array<EnemyList, 2> enemyLists() {
    const ZPGameVars& vars = ZPGameVars::getInstance();
    return {{{1, &vars.listItemsEnemy1}, {2, &vars.listItemsEnemy2}}};
}

// In the order the frame loop meets them: kind 1, then kind 2, each in creation order.
json enemiesState() {
    json enemies = json::array();
    for (const auto& [kind, list] : enemyLists()) {
        for (const auto& enemy : *list) {
            enemies.push_back({{"kind", kind},
                               {"path", rootPath(*enemy)},
                               {"x", enemy->x()},
                               {"y", enemy->y()},
                               {"zpSpeed", enemy->zpSpeed},
                               {"box", stageBox(*enemy)}});
        }
    }
    return enemies;
}

// The first enemy, in the frame loop's order, whose box overlaps the hit box: after a death by
// collision, the one that killed the cat.
json touchingEnemy(const platform::DisplayObject& hit) {
    for (const auto& [kind, list] : enemyLists()) {
        for (const auto& enemy : *list) {
            // The search stops at the first overlap. If an enemy of each kind touches the hit box,
            // the one of kind 1 is reported, even if the other was created earlier.
            if (hit.hitTestObject(*enemy)) return rootPath(*enemy);
        }
    }
    return nullptr;
}

json heroState() {
    const auto hero = ZPGameUtils::zpHeroPlayer();
    // No hero gives null for the whole field, which differs from a hero that is there but has
    // "visible" false.
    if (!hero) return nullptr;
    json j = {{"x", hero->x()},
              {"y", hero->y()},
              {"rotation", hero->rotation()},
              {"visible", hero->visible()}};
    // Without a "hit" child both keys are left out. When it is there, a null "touching" means that
    // no enemy overlaps it.
    if (const platform::DisplayObject* hit = hero->getChildByName("hit")) {
        j["hit"] = stageBox(*hit);
        j["touching"] = touchingEnemy(*hit);
    }
    return j;
}

json menuState() {
    const auto menu = ZPGameUtils::zpGameMenu();
    // A missing menu is null, while a hidden one still reports its page.
    if (!menu) return nullptr;
    return {{"page", menu->currentPage()}, {"visible", menu->visible()}};
}

// The volume every sound plays at, and whether a fade is moving it.
json soundState() {
    platform::SoundSystem& sound = platform::Runtime::current().sound();
    // Tweens are looked up by the object they move, so the fade is found by asking about the
    // volume's target object, not about its value.
    return {{"volume", sound.globalVolume()},
            {"fading",
             platform::Runtime::current().tweens().isTweening(sound.globalVolumeTarget().get())}};
}

}  // namespace

// Writes into the answer it is handed: fields of these names are replaced, and others already
// there stay.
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
    state["enemies"] = enemiesState();
    state["menu"] = menuState();
    state["sound"] = soundState();
}

json chooseTheme(const std::vector<std::string>& words) {
    int theme = 0;
    // words[0] is the command itself. A missing or surplus argument leaves the text empty, so one
    // test below covers a wrong count as well as a bad number.
    const std::string text = words.size() == 2 ? words[1] : "";
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), theme);
    // The whole text must be a number: "2x" is refused. "-1" does parse, and whether such an index
    // is accepted is up to setThemeIndex.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return {{"error", "theme takes a theme index"}};
    }
    const bool stored = ZPThemeManager::getInstance().setThemeIndex(theme);
    // The index is read back from the manager instead of echoing the argument, so the answer shows
    // the theme in force even when "stored" is false.
    return {{"theme", ZPThemeManager::getInstance().getThemeIndex()}, {"stored", stored}};
}
