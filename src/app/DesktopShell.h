#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/FrameRenderer.h"
#include "app/Gamepads.h"
#include "app/InputTranslator.h"
#include "app/WindowMemory.h"
#include "platform/app/Runtime.h"
#include "platform/graphics/WindowPresenter.h"

// The game in a resizable window: SDL events go to the input translator (touch points, keys and
// activation) and to the game controllers; frames are drawn at the window's pixel size,
// letterboxed, and shown by the presenter. F11 or Alt+Enter switches borderless fullscreen on and
// off; the window's size and the fullscreen choice are remembered for the next start.
class DesktopShell {
public:
    struct Options {
        // Quit after this many frames (0: run until the window closes).
        std::uint64_t quitAfterFrames = 0;
        // When quitting, save what the window shows as PNG.
        std::string windowShot;
        // Win over what the window remembers.
        std::optional<WindowSize> windowSize;
        bool fullscreen = false;
    };

    DesktopShell(platform::Runtime& runtime, Options options);
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // False with a log line when no window can be opened.
    bool open();
    // Rasterises the art of the first frame ahead, on a few threads.
    void warmFirstFrame();
    // Runs until the program quits; the exit code.
    int run();
    // One turn of the loop: the pending events, then whatever is due by the clock; true when a
    // frame was drawn. The page's loop calls it once per animation frame.
    bool turn();
    // The events SDL holds, handled now rather than at the next turn.
    void handlePendingEvents();

private:
    void handle(const SDL_Event& event);
    // Where the frame goes in the window's pixels now.
    platform::Letterbox framePlace();
    bool isFullscreen() const;
    void toggleFullscreen();
    // Keeps the size out of fullscreen and the fullscreen choice for the next start.
    void rememberWindow();
    void present();
    bool saveWindowShot();

    platform::Runtime& runtime_;
    Options options_;
    FrameRenderer frames_;
    SDL_Window* window_ = nullptr;
    platform::WindowPresenter presenter_;
    bool presentFailing_ = false;
    InputTranslator input_;
    Gamepads pads_;
    WindowMemory memory_;
    WindowSize windowed_;
};
