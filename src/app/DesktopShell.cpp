#include "app/DesktopShell.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/graphics/BitmapData.h"

DesktopShell::DesktopShell(platform::Runtime& runtime, Options options)
    : runtime_(runtime),
      options_(std::move(options)),
      frames_(runtime.stage()),
      input_(runtime.stage(), runtime.application()) {}

DesktopShell::~DesktopShell() {
    presenter_.close();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopShell::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        platform::log(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    const auto& stage = runtime_.stage();
    // Touches arrive as fingers; the mouse stays a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    window_ =
        SDL_CreateWindow("ZP Cat", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, stage.width(),
                         stage.height(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        platform::log(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    if (!presenter_.open(window_)) {
        platform::log("Cannot draw into the window: " + presenter_.error());
        return false;
    }
    platform::log("Drawing through " + presenter_.description());
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    input_.setWindowSize(w, h);
    runtime_.application().onKeepAwakeChanged(
        [](bool awake) { awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
    return true;
}

int DesktopShell::run() {
    auto& app = runtime_.application();
    while (!app.quitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) input_.handle(event);
        if (runtime_.pumpRealtime()) {
            present();
            if (options_.quitAfterFrames &&
                runtime_.stage().frameCount() >= options_.quitAfterFrames) {
                app.quit();
            }
            continue;
        }
        double wait = runtime_.msUntilNextFrame();
        SDL_WaitEventTimeout(nullptr, std::clamp(int(wait), 0, 10));
    }
    bool shotOk = options_.windowShot.empty() || saveWindowShot();
    return shotOk ? 0 : 1;
}

void DesktopShell::present() {
    int outW = 0, outH = 0;
    presenter_.outputSize(outW, outH);
    const auto& stage = runtime_.stage();
    auto place = platform::Letterbox::fit(stage.width(), stage.height(), outW, outH);
    if (place.width == 0) return;  // a minimised window
    if (!presenter_.present(frames_.renderFrame(place), place)) {
        platform::log("Cannot show the frame: " + presenter_.error());
    }
}

bool DesktopShell::saveWindowShot() {
    int w = 0, h = 0;
    presenter_.outputSize(w, h);
    platform::BitmapData shot(w, h, false);
    // Read back what was last drawn: draw it again, since presenting may discard the buffer.
    present();
    if (!presenter_.readBack(shot)) {
        platform::log("Cannot read the window back: " + presenter_.error());
        return false;
    }
    return shot.writePng(options_.windowShot);
}
