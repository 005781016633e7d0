#pragma once

#include <SDL.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Gamepads.h"
#include "platform/app/Application.h"

// The driver's `pad` command: a virtual controller that SDL announces, maps and reports as it does
// a real one, so that scripts play through the same controller path as the window.
class DriverGamepad {
public:
    explicit DriverGamepad(platform::Application& application) : pads_(application) {}
    ~DriverGamepad();
    DriverGamepad(const DriverGamepad&) = delete;
    DriverGamepad& operator=(const DriverGamepad&) = delete;

    // `pad plug`, `pad press BUTTON`, `pad release BUTTON`, `pad axis AXIS VALUE`, `pad unplug`,
    // with SDL's names of buttons and axes (a trigger's value from 0, the others' from -32768, to
    // 32767); answers the number of controllers open.
    nlohmann::json command(const std::vector<std::string>& words);

private:
    std::string plug();
    std::string unplug();
    std::string setButton(const std::string& name, bool pressed);
    std::string setAxis(const std::string& name, const std::string& value);
    // Hands what SDL made of the changes to the controllers.
    void deliver();

    Gamepads pads_;
    bool started_ = false;
    SDL_Joystick* joystick_ = nullptr;
};
