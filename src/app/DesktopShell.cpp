/*
 * Runs the game in an SDL window. open() has to succeed before run(), as it creates the window and
 * the presenter; run() then repeats turn(), which handles events, lets the runtime advance and
 * draws only when a frame was due. The place of the picture is worked out anew for each frame, so
 * resizing needs no step of its own there. windowed_ keeps the size outside fullscreen and goes to
 * the window memory together with the current mode.
 */
#include "app/DesktopShell.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/graphics/BitmapData.h"

DesktopShell::DesktopShell(platform::Runtime& runtime, Options options)
    : runtime_(runtime),
      options_(std::move(options)),
      frames_(runtime.stage()),
      input_(runtime.stage(), runtime.application()),
      pads_(runtime.application()),
      memory_(runtime.stores().open("window")) {}

DesktopShell::~DesktopShell() {
    // Closed first, because the presenter draws into the window destroyed next.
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
    const WindowChoice choice =
        chooseWindow(memory_.recall({{stage.width(), stage.height()}, false}), options_.windowSize,
                     options_.fullscreen);
    // Kept even when starting in fullscreen, as the size to store for the next start.
    windowed_ = choice.windowed;
    window_ = SDL_CreateWindow("ZP Cat", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowed_.width, windowed_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (choice.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        platform::log(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    // No smaller than a size the next start takes back.
    SDL_SetWindowMinimumSize(window_, kSmallestWindowSide, kSmallestWindowSide);
    if (!presenter_.open(window_)) {
        platform::log("Cannot draw into the window: " + presenter_.error());
        return false;
    }
    platform::log("Drawing through " + presenter_.description());
    // Asked from SDL, since the window may not get the size requested, above all in fullscreen.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    input_.setWindowSize(w, h);
    runtime_.application().onKeepAwakeChanged(
        [](bool awake) { awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
    // The game plays on without controllers.
    pads_.start();
    return true;
}

int DesktopShell::run() {
    while (!runtime_.application().quitRequested()) {
        if (turn()) continue;
        double wait = runtime_.msUntilNextFrame();
        // The null event pointer leaves an arriving event in the queue for the next turn. With
        // 16.7 ms to go the wait is cut to 10 and the loop looks again; with 0.6 it becomes 0.
        SDL_WaitEventTimeout(nullptr, std::clamp(int(wait), 0, 10));
    }
    rememberWindow();
    bool shotOk = options_.windowShot.empty() || saveWindowShot();
    return shotOk ? 0 : 1;
}

void DesktopShell::handlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

bool DesktopShell::turn() {
    handlePendingEvents();
    if (!runtime_.pumpRealtime()) return false;
    present();
    // The start-up benchmark times the program up to this line.
    if (runtime_.stage().frameCount() == 1) platform::log("Window: first frame shown");
    // Only asks to quit; run() ends at its next loop test.
    if (options_.quitAfterFrames && runtime_.stage().frameCount() >= options_.quitAfterFrames) {
        runtime_.application().quit();
    }
    return true;
}

void DesktopShell::handle(const SDL_Event& event) {
    // The toggle ends here, so this event reaches neither the input translator nor the
    // controllers.
    if (InputTranslator::isFullscreenToggle(event)) {
        toggleFullscreen();
        return;
    }
    // In fullscreen the new size is not the windowed one and must not replace it. The event still
    // goes on to the input translator below.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        !isFullscreen()) {
        windowed_ = {event.window.data1, event.window.data2};
        rememberWindow();
    }
    input_.handle(event);
    pads_.handle(event);
}

bool DesktopShell::isFullscreen() const {
    // The desktop flag is made of two bits, one of them SDL_WINDOW_FULLSCREEN, so the whole mask
    // is compared.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void DesktopShell::toggleFullscreen() {
    const bool fullscreen = !isFullscreen();
    // Read before the switch, because afterwards SDL reports the fullscreen size.
    if (fullscreen) SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        platform::log(std::string("Cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    platform::log(fullscreen ? "Window: fullscreen" : "Window: out of fullscreen");
    rememberWindow();
}

void DesktopShell::rememberWindow() {
    memory_.remember({windowed_, isFullscreen()});
}

platform::Letterbox DesktopShell::framePlace() {
    int outW = 0, outH = 0;
    // Counted in pixels, which on a high-density display can outnumber the units of
    // SDL_GetWindowSize.
    presenter_.outputSize(outW, outH);
    const auto& stage = runtime_.stage();
    return platform::Letterbox::fit(stage.width(), stage.height(), outW, outH);
}

void DesktopShell::warmFirstFrame() {
    const auto place = framePlace();
    if (place.width > 0) frames_.warm(place);
}

void DesktopShell::present() {
    const auto place = framePlace();
    if (place.width == 0) return;  // a minimised window
    const bool shown = presenter_.present(frames_.renderFrame(place), place);
    // Logged once while it lasts, not every frame.
    if (!shown && !presentFailing_) platform::log("Cannot show the frame: " + presenter_.error());
    // A frame that is shown clears this, so a later failure is logged again: failing on frames 10
    // to 12 and on 20 gives two lines.
    presentFailing_ = !shown;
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
    // A failed write counts like a failed read: run() returns 1.
    return shot.writePng(options_.windowShot);
}
