/*
 * Keeps the map of open controllers in step with SDL's device events and passes the other events
 * on to the input translator. start must succeed before SDL announces controllers; each one is
 * then held under its instance id until its removal or the destructor.
 */
#include "app/Gamepads.h"

#include <string>

#include "platform/app/Log.h"

namespace {

std::string nameOf(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    return name ? name : "(unnamed controller)";
}

}  // namespace

Gamepads::~Gamepads() {
    // Controllers are closed before the subsystem that owns them quits.
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        platform::log(std::string("Gamepad: no controller support: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

void Gamepads::handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device, which is a device index; for a removed one it is the instance id
        // that keys open_.
        added(event.cdevice.which);
        return;
    }
    // The input sees a removal first, so it releases held keys before the controller is closed.
    input_.handle(event);
    if (event.type != SDL_CONTROLLERDEVICEREMOVED) return;
    auto gone = open_.find(event.cdevice.which);
    if (gone == open_.end()) return;
    platform::log(std::string("Gamepad: unplugged ") + nameOf(gone->second));
    SDL_GameControllerClose(gone->second);
    open_.erase(gone);
}

void Gamepads::added(int deviceIndex) {
    // SDL announces a controller once, but one already open is not opened twice.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (open_.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        platform::log(std::string("Gamepad: cannot open a controller: ") + SDL_GetError());
        return;
    }
    open_[id] = controller;
    platform::log(std::string("Gamepad: plugged in ") + nameOf(controller));
}
