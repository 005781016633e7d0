#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "app/FrameRenderer.h"
#include "app/InputTranslator.h"
#include "platform/app/Runtime.h"

// The game in a resizable window: SDL events go to the input translator (touch points, keys and
// activation); frames are drawn by the renderer and shown with show-all scaling.
class DesktopShell {
public:
    struct Options {
        // Quit after this many frames (0: run until the window closes).
        std::uint64_t quitAfterFrames = 0;
        // When quitting, save what the window shows as PNG.
        std::string windowShot;
    };

    DesktopShell(platform::Runtime& runtime, Options options);
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // False with a log line when no window can be opened.
    bool open();
    // Rasterises the art of the first frame ahead, on a few threads.
    void warmFirstFrame() { frames_.warm(); }
    // Runs until the program quits; the exit code.
    int run();

private:
    void present();
    bool saveWindowShot();

    platform::Runtime& runtime_;
    Options options_;
    FrameRenderer frames_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    InputTranslator input_;
};
