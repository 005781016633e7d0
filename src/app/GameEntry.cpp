/*
 * Starts the game by giving its global object the stage's root and the content resources and then
 * running the game's initialisers. Later the same global object is read, without being changed, to
 * fill one section of a JSON state.
 */
#include "app/GameEntry.h"

#include "game/ZPGameInitializers.h"
#include "game/ZPGlobal.h"

void runGameEntry(platform::Runtime& runtime, const platform::ContentResources& resources) {
    // Show-all scaling with no edge alignment is how the shell always draws the stage.
    ZPGlobal::getInstance(runtime.stage().root(), &resources);
    // Comes second, so the initialisers find the global object already holding the root and the
    // resources.
    ZPGameInitializers::gameInit();
}

void reportGlobalState(nlohmann::json& state) {
    const ZPGlobal& global = ZPGlobal::getInstance();
    // An unset text becomes null, which keeps it distinct from an empty one.
    auto textOrNull = [](const ZPGlobal::Text& text) {
        return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
    };
    // Replaces this key alone; whatever else state holds stays.
    state["zpGlobal"] = {
        {"playerScore", global.playerScore},
        {"traveledMeters", global.traveledMeters},
        {"avoidedEnemy1", global.avoidedEnemy1},
        {"avoidedEnemy2", global.avoidedEnemy2},
        {"currentLevel", global.currentLevel},
        {"playerIsPlaying", global.playerIsPlaying},
        {"game_paused", global.game_paused},
        {"playedTimes", global.playedTimes},
        {"previousFrame", global.previousFrame},
        {"isIos", global.isIos()},
        {"installationSyncronizationState", global.installationSyncronizationState},
        {"deviceTimezone", textOrNull(global.deviceTimezone)},
        {"deviceAppVersion", textOrNull(global.deviceAppVersion)},
        {"deviceLanguage", textOrNull(global.deviceLanguage)},
    };
}
