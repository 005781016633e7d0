#pragma once

#include <SDL.h>

#include <map>

#include "app/GamepadInput.h"
#include "platform/app/Application.h"

// The game controllers plugged in: each is opened when SDL announces it (at start for those
// already there) and closed when it goes; their events go through the GamepadInput.
class Gamepads {
public:
    explicit Gamepads(platform::Application& application) : input_(application) {}
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller support; false with a log line when there is none.
    bool start();
    // Every SDL event; those of no controller are left alone.
    void handle(const SDL_Event& event);
    int count() const { return static_cast<int>(open_.size()); }

private:
    void added(int deviceIndex);

    GamepadInput input_;
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};
