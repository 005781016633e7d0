#include "app/GamepadInput.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/GamepadKeys.h"

namespace {

// A trigger counts as held from three eighths of its travel and lets go under a quarter, so that
// a finger resting near the point does not chatter.
constexpr Sint16 kTriggerPressed = 12288;
constexpr Sint16 kTriggerReleased = 8192;

// The keys a button presses, in order; none for a button of no use.
std::vector<std::string> keysOf(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return {pad_keys::kPlay};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return {pad_keys::finger(0)};
        case SDL_CONTROLLER_BUTTON_X:
            return {pad_keys::finger(1)};
        case SDL_CONTROLLER_BUTTON_Y:
            return {pad_keys::finger(2)};
        case SDL_CONTROLLER_BUTTON_B:
            return {pad_keys::kBack, pad_keys::finger(3)};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return {pad_keys::finger(4)};
        case SDL_CONTROLLER_BUTTON_START:
            return {pad_keys::kPause};
        default:
            return {};
    }
}

}  // namespace

void GamepadInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(event.cbutton.which, static_cast<SDL_GameControllerButton>(event.cbutton.button),
                   event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                rightTrigger(event.caxis.which, event.caxis.value);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(event.cdevice.which);
            break;
        default:
            break;
    }
}

void GamepadInput::button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    const bool south = button == SDL_CONTROLLER_BUTTON_A;
    // The hold starts before play is pressed and ends after it lets go, so a hold never reaches
    // the run that play starts.
    if (south && down) hold(pad, HoldSource::SouthButton, true);
    std::vector<std::string> keys = keysOf(button);
    if (down) {
        for (const auto& key : keys) application_.keyDown(key);
    } else {
        std::reverse(keys.begin(), keys.end());
        for (const auto& key : keys) application_.keyUp(key);
    }
    if (south && !down) hold(pad, HoldSource::SouthButton, false);
}

void GamepadInput::rightTrigger(SDL_JoystickID pad, Sint16 value) {
    const bool held = holds_.count({pad, HoldSource::RightTrigger}) != 0;
    if (!held && value >= kTriggerPressed) hold(pad, HoldSource::RightTrigger, true);
    if (held && value < kTriggerReleased) hold(pad, HoldSource::RightTrigger, false);
}

void GamepadInput::hold(SDL_JoystickID pad, HoldSource source, bool held) {
    const bool wasHolding = !holds_.empty();
    if (held) {
        holds_.insert({pad, source});
    } else {
        holds_.erase({pad, source});
    }
    const bool holding = !holds_.empty();
    if (holding && !wasHolding) application_.keyDown(pad_keys::kHold);
    if (!holding && wasHolding) application_.keyUp(pad_keys::kHold);
}

void GamepadInput::removed(SDL_JoystickID pad) {
    // A controller that goes while held lets go of its hold.
    hold(pad, HoldSource::SouthButton, false);
    hold(pad, HoldSource::RightTrigger, false);
    application_.keyDown(pad_keys::kUnplugged);
    application_.keyUp(pad_keys::kUnplugged);
}
