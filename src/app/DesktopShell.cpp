#include "app/DesktopShell.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/KeyNames.h"
#include "platform/app/Log.h"
#include "platform/graphics/BitmapData.h"

using platform::Point;

DesktopShell::DesktopShell(platform::Runtime& runtime, Options options)
    : runtime_(runtime), options_(std::move(options)), frames_(runtime.stage()) {}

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
    runtime_.application().onKeepAwakeChanged(
        [](bool awake) { awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
    return true;
}

int DesktopShell::run() {
    auto& app = runtime_.application();
    while (!app.quitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        if (runtime_.pumpRealtime()) {
            present();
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

void DesktopShell::handle(const SDL_Event& event) {
    auto& app = runtime_.application();
    auto& touches = runtime_.stage().touches();
    switch (event.type) {
        case SDL_QUIT:
            app.quit();
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
                break;
            mouseDown_ = true;
            touches.touchBegin(0, windowToStage(event.button.x, event.button.y), true);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
                break;
            mouseDown_ = false;
            touches.touchEnd(0, windowToStage(event.button.x, event.button.y), true);
            break;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Point p = windowToStage(event.motion.x, event.motion.y);
            mouseDown_ ? touches.touchMove(0, p, true) : touches.hover(0, p);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // SDL counts a turn away from the user as positive; the stage counts it the other way.
            double turned = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turned = -turned;
            touches.wheel(windowToStage(x, y), -turned);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat) app.keyDown(keyName(event.key.keysym.sym));
            break;
        case SDL_KEYUP:
            app.keyUp(keyName(event.key.keysym.sym));
            break;
        default:
            break;
    }
}

void DesktopShell::handleWindow(const SDL_WindowEvent& event) {
    auto& app = runtime_.application();
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            app.setActive(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            app.setActive(true);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (!mouseDown_) runtime_.stage().touches().leave(0);
            break;
        default:
            break;
    }
}

void DesktopShell::handleFinger(const SDL_TouchFingerEvent& event) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Point p = windowToStage(double(event.x) * w, double(event.y) * h);
    auto& touches = runtime_.stage().touches();
    auto known = fingers_.find(event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // The first finger down while none is down is the primary touch point.
        bool primary = fingers_.empty();
        int id = nextFingerPoint_++;
        fingers_[event.fingerId] = primary ? -id : id;
        touches.touchBegin(id, p, primary);
        return;
    }
    if (known == fingers_.end()) return;
    int id = std::abs(known->second);
    bool primary = known->second < 0;
    if (event.type == SDL_FINGERMOTION) {
        touches.touchMove(id, p, primary);
        return;
    }
    touches.touchEnd(id, p, primary);
    touches.leave(id);
    fingers_.erase(known);
}

Point DesktopShell::windowToStage(double windowX, double windowY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const auto& stage = runtime_.stage();
    return platform::ShowAllViewport::fit(stage.width(), stage.height(), w, h)
        .windowToStage({windowX, windowY});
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
