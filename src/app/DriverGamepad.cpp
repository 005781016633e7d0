/*
 * Turns the words of one command into a change to a single SDL virtual joystick, then passes the
 * resulting SDL events to the Gamepads object it owns. The private steps return an empty string
 * for success or a message for failure, and events are delivered only after success. joystick_ is
 * their shared state: it is set by plug, cleared by unplug, and every other step refuses to run
 * without it.
 */
#include "app/DriverGamepad.h"

#include <charconv>

namespace {

SDL_VirtualJoystickDesc gameControllerDescription() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every button and axis of a game controller, in SDL's order, so SDL maps it as one.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    // One bit per axis: with SDL's six axes, 1 shifted left by 6 is 64, less 1 is 63, the six
    // lowest bits set.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "ZP Cat driver pad";
    return desc;
}

}  // namespace

DriverGamepad::~DriverGamepad() {
    // The joystick goes first, while SDL's controller support still runs; pads_ is destroyed after
    // this body and shuts that support down.
    if (joystick_) unplug();
}

nlohmann::json DriverGamepad::command(const std::vector<std::string>& words) {
    const std::string what = words.size() > 1 ? words[1] : "";
    std::string error;
    if (what == "plug" && words.size() == 2) {
        error = plug();
    } else if (what == "unplug" && words.size() == 2) {
        error = unplug();
    } else if ((what == "press" || what == "release") && words.size() == 3) {
        error = setButton(words[2], what == "press");
    } else if (what == "axis" && words.size() == 4) {
        error = setAxis(words[2], words[3]);
    } else {
        error = "pad takes plug, unplug, press BUTTON, release BUTTON or axis AXIS VALUE";
    }
    if (!error.empty()) return {{"error", error}};
    deliver();
    return {{"gamepads", pads_.count()}};
}

std::string DriverGamepad::plug() {
    if (joystick_) return "a pad is plugged in already";
    if (!started_) {
        // A headless run keeps the default handling of signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (!pads_.start()) return std::string("no controller support: ") + SDL_GetError();
        // Set only on success, so a failed start is tried again at the next plug, while a replug
        // skips the start.
        started_ = true;
    }
    const SDL_VirtualJoystickDesc desc = gameControllerDescription();
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) return std::string("cannot attach a virtual pad: ") + SDL_GetError();
    joystick_ = SDL_JoystickOpen(device);
    if (!joystick_) return std::string("cannot open the virtual pad: ") + SDL_GetError();
    return "";
}

std::string DriverGamepad::unplug() {
    if (!joystick_) return "no pad is plugged in";
    // The id must be read before the close, which ends the handle's use. Device indices shift as
    // devices come and go, so the loop finds the device by this id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
    }
    return "";
}

std::string DriverGamepad::setButton(const std::string& name, bool pressed) {
    if (!joystick_) return "no pad is plugged in";
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return "no button " + name;
    SDL_JoystickSetVirtualButton(joystick_, button, pressed ? SDL_PRESSED : SDL_RELEASED);
    return "";
}

std::string DriverGamepad::setAxis(const std::string& name, const std::string& value) {
    if (!joystick_) return "no pad is plugged in";
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return "no axis " + name;
    const bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    const int lowest = trigger ? 0 : -32768;
    int position = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), position);
    // The whole text must be a number, so "12x" is refused, as is a number too large for an int.
    if (ec != std::errc() || end != value.data() + value.size() || position < lowest ||
        position > 32767) {
        return name + " takes a value from " + std::to_string(lowest) + " to 32767, not " + value;
    }
    // SDL maps the whole range of the joystick's axis onto a trigger's travel from 0.
    if (trigger) position = position * 2 - 32768;
    // A trigger's 0 has become -32768, 16384 has become 0 and 32767 has become 32766, so the cast
    // to 16 bits loses nothing.
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(position));
    return "";
}

// The virtual button and axis calls only store a state; SDL turns it into events when it pumps.
// The queue is emptied, so the answer's count includes a pad just plugged in or removed.
void DriverGamepad::deliver() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads_.handle(event);
}
