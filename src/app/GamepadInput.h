#pragma once

#include <SDL.h>

#include <set>
#include <utility>

#include "platform/app/Application.h"

// What a game controller's buttons mean, as keys of the application (GamepadKeys.h). The south
// face button (A) or the right trigger held is the hold key, and A also presses play; the right
// shoulder taps finger 0 (the weapon), the west (X), north (Y) and east (B) buttons fingers 1 to
// 3 and the left shoulder finger 4; B also goes back; Start pauses. With several controllers the
// hold lasts while any of them holds. It reads the events alone; opening the controllers is the
// caller's, so tests feed it events they make.
class GamepadInput {
public:
    explicit GamepadInput(platform::Application& application) : application_(application) {}

    // Controller button, axis and removal events; others are left alone.
    void handle(const SDL_Event& event);

private:
    enum class HoldSource { SouthButton, RightTrigger };
    void button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down);
    void rightTrigger(SDL_JoystickID pad, Sint16 value);
    void hold(SDL_JoystickID pad, HoldSource source, bool held);
    void removed(SDL_JoystickID pad);

    platform::Application& application_;
    std::set<std::pair<SDL_JoystickID, HoldSource>> holds_;
};
