#include "app/DesktopShell.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/graphics/BitmapData.h"

DesktopShell::DesktopShell(platform::Runtime& runtime, Options options)
    : runtime_(runtime),
      options_(std::move(options)),
      frames_(runtime.stage()),
      input_(runtime.stage(), runtime.application()) {}

DesktopShell::~DesktopShell() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopShell::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        platform::log(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    const auto& stage = runtime_.stage();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches arrive as fingers; the mouse stays a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    window_ =
        SDL_CreateWindow("ZP Cat", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, stage.width(),
                         stage.height(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        platform::log(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        platform::log(std::string("Cannot draw into the window: ") + SDL_GetError());
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 stage.width(), stage.height());
    if (!texture_) {
        platform::log(std::string("Cannot make the frame texture: ") + SDL_GetError());
        return false;
    }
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
            // The start-up benchmark times the program up to this line.
            if (runtime_.stage().frameCount() == 1) platform::log("Window: first frame shown");
            if (options_.quitAfterFrames &&
                runtime_.stage().frameCount() >= options_.quitAfterFrames) {
                app.quit();
            }
            continue;
        }
        double wait = runtime_.nextFrameAtMs() - runtime_.clock().nowMs();
        SDL_WaitEventTimeout(nullptr, std::clamp(int(wait), 0, 10));
    }
    bool shotOk = options_.windowShot.empty() || saveWindowShot();
    return shotOk ? 0 : 1;
}

void DesktopShell::present() {
    const platform::BitmapData& frame = frames_.renderFrame();
    SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.stride());
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const auto& stage = runtime_.stage();
    auto view = platform::ShowAllViewport::fit(stage.width(), stage.height(), outW, outH);
    SDL_Rect dest{int(view.offsetX), int(view.offsetY),
                  int(std::lround(stage.width() * view.scale)),
                  int(std::lround(stage.height() * view.scale))};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

bool DesktopShell::saveWindowShot() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    platform::BitmapData shot(w, h, false);
    // Read back what was last drawn: draw it again, since presenting may discard the buffer.
    present();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot.data(),
                             shot.stride()) != 0) {
        platform::log(std::string("Cannot read the window back: ") + SDL_GetError());
        return false;
    }
    shot.markDirty();
    return shot.writePng(options_.windowShot);
}
