// The program in the browser: the page's files hold the content, the pictures of the art and
// the settings; the store's folder was loaded from IndexedDB before main() runs. The browser
// calls the loop once per animation frame, and the game plays at the stage's frame rate through
// the real-time pump; the canvas the page sizes is the window, drawn at its pixel size.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/ContentStart.h"
#include "app/DesktopControls.h"
#include "app/DesktopShell.h"
#include "app/GameEntry.h"
#include "app/StartSeed.h"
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

// A hidden page is an application in the background, as on a phone that switches apps, and a
// page shown again one in the foreground, whether or not the window gets the focus back. The
// browser gives a hidden page no animation frames, so this is handled at once: the run pauses
// and the sound stops while the page is away, not on its return. SDL, which listened first, has
// just queued its HIDDEN or SHOWN for the window: handled here too, it cannot undo this later.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* change, void* data) {
    auto* game = static_cast<WebGame*>(data);
    game->shell->handlePendingEvents();
    const bool shown = !change->hidden;
    platform::log(shown ? "Page: visible, the game is activated"
                        : "Page: hidden, the game is deactivated");
    game->runtime->application().setActive(shown);
    return EM_FALSE;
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

// The seed the page's address asks for (`?seed=N`, as the desktop's --seed N), so that a load of
// the page plays as another with the same address. A seed that is not a whole number is refused
// in the console, and the game plays on with the clock's: the address is a maintainer's, the game
// a player's.
// clang-format off
EM_JS(char*, seedInAddress, (), {
    const seed = new URLSearchParams(window.location.search).get("seed");
    return seed === null ? 0 : allocateUTF8(seed);
});
// clang-format on

std::optional<std::uint64_t> askedSeed() {
    const std::unique_ptr<char, decltype(&std::free)> text(seedInAddress(), &std::free);
    if (!text) return std::nullopt;
    auto seed = parseSeed(text.get());
    if (!seed) {
        platform::log(std::string("The page's address asks for seed \"") + text.get() +
                      "\", which is not a whole number from 0 to 18446744073709551615: the " +
                      "clock's seed is used");
    }
    return seed;
}

}  // namespace

int main() {
    useServedSettings();
    // The page lives until its tab closes: nothing here is destroyed on the way out of main().
    auto* game = new WebGame;
    const platform::StageSettings settings = game->loader.readStage(game->report);
    platform::RuntimeOptions ro;
    ro.seed = startSeed(askedSeed());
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
    emscripten_set_visibilitychange_callback(game, EM_FALSE, onVisibilityChange);
    // 0 frames a second: the browser's animation frames pace the loop.
    emscripten_set_main_loop_arg(turn, game, 0, 1);
    return 0;
}
