// The program in the browser: the page's files hold the content, the pictures of the art and
// the settings; the store's folder was loaded from IndexedDB before main() runs. The browser
// calls the loop once per animation frame, and the game plays at the stage's frame rate through
// the real-time pump; the canvas the page sizes is the window, drawn at its pixel size.
#include <SDL.h>
#include <emscripten.h>

#include <filesystem>
#include <memory>

#include "app/ContentStart.h"
#include "app/DesktopControls.h"
#include "app/DesktopShell.h"
#include "app/GameEntry.h"
#include "app/native/NativePlatforms.h"
#include "game/GameSession.h"
#include "game/ZPSettings.h"
#include "platform/app/Log.h"
#include "platform/app/Runtime.h"

namespace {

// Where the page's file system holds what the build packed (cmake/WebBuild.cmake).
constexpr const char* kAuthoredContent = "/content";
constexpr const char* kGeneratedContent = "/generated";
constexpr const char* kSettingsFile = "/settings.json";

// Everything the page keeps for as long as it is open.
struct WebGame {
    platform::ContentLoader loader{
        platform::ContentSearchPath({kAuthoredContent, kGeneratedContent})};
    platform::ContentReport report;
    LoadedContent content;
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<DesktopControls> keys;
    std::unique_ptr<DesktopShell> shell;
};

void turn(void* game) {
    static_cast<WebGame*>(game)->shell->turn();
}

// A settings file the page was served with wins over the settings built in.
void useServedSettings() {
    std::error_code ec;
    if (!std::filesystem::exists(kSettingsFile, ec)) return;
    std::string error;
    auto settings = ZPSettings::fromFile(kSettingsFile, error);
    if (!settings) {
        platform::log("Cannot use the page's settings: " + error);
        return;
    }
    ZPSettings::replace(std::move(*settings));
}

}  // namespace

int main() {
    useServedSettings();
    // The page lives until its tab closes: nothing here is destroyed on the way out of main().
    auto* game = new WebGame;
    const platform::StageSettings settings = game->loader.readStage(game->report);
    platform::RuntimeOptions ro;
    ro.seed = SDL_GetPerformanceCounter();
    ro.manufacturer = "Web browser";
    ro.stageWidth = settings.width;
    ro.stageHeight = settings.height;
    ro.frameRate = settings.frameRate;
    game->runtime = std::make_unique<platform::Runtime>(ro);
    auto& runtime = *game->runtime;
    game->session = std::make_unique<GameSession>(runtime);
    registerNativeHalves(runtime, "desktop", false, ro.seed);

    game->content = startLoading(game->loader, false).get();
    showContent(game->loader, settings, runtime, game->content, game->report);
    runGameEntry(runtime, game->content.resources);
    game->keys = std::make_unique<DesktopControls>(runtime);

    game->shell = std::make_unique<DesktopShell>(runtime, DesktopShell::Options{});
    if (!game->shell->open()) return 1;
    // 0 frames a second: the browser's animation frames pace the loop.
    emscripten_set_main_loop_arg(turn, game, 0, 1);
    return 0;
}
