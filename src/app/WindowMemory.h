#pragma once

#include <memory>
#include <optional>

#include "app/WindowSize.h"
#include "platform/store/Store.h"

// How the window opens: its size out of fullscreen, and whether it opens fullscreen.
struct WindowChoice {
    WindowSize windowed;
    bool fullscreen = false;

    bool operator==(const WindowChoice&) const = default;
};

// The command line wins over what was remembered; a size asked for opens a window, unless
// fullscreen is asked for too (the size is then the one the window takes when it leaves it).
WindowChoice chooseWindow(const WindowChoice& remembered, std::optional<WindowSize> askedSize,
                          bool askedFullscreen);

// The window's size out of fullscreen and the fullscreen choice, kept in a store of their own so
// that the next start opens the window as the player left it.
class WindowMemory {
public:
    explicit WindowMemory(std::shared_ptr<platform::Store> store) : store_(std::move(store)) {}

    // What the store holds; a value that is missing stays as in `defaults`, and one that is
    // damaged or not sensible too, with a log line.
    WindowChoice recall(const WindowChoice& defaults) const;
    // Saves the choice when it differs from what the store holds.
    void remember(const WindowChoice& choice);

private:
    std::shared_ptr<platform::Store> store_;
};
