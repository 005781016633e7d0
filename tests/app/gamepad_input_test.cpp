/*
 * Checks how controller events become key events, without a controller: the helpers build SDL
 * events by hand, GamepadInput handles them in order, and listeners on the Application note the
 * keys it was told. Each row of the table pairs a list of events with the exact list of keys
 * expected. A key that is missing, repeated or out of order therefore fails its row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/GamepadInput.h"
#include "platform/events/KeyboardEvent.h"

using namespace platform;

namespace {

// SDL_Event is a union, so all of it is cleared before the type is set; fields a helper leaves out
// then read as zero instead of stack leftovers.
SDL_Event blank(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

// The pressed state is derived from the type, so the two cannot contradict each other in a test
// event.
SDL_Event button(Uint32 type, SDL_GameControllerButton which, SDL_JoystickID pad) {
    SDL_Event e = blank(type);
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(which);
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
SDL_Event press(SDL_GameControllerButton which, SDL_JoystickID pad = 1) {
    return button(SDL_CONTROLLERBUTTONDOWN, which, pad);
}
SDL_Event release(SDL_GameControllerButton which, SDL_JoystickID pad = 1) {
    return button(SDL_CONTROLLERBUTTONUP, which, pad);
}
// SDL reports triggers from 0 to 32767 and sticks from -32768 to 32767, both through this one kind
// of event.
SDL_Event axis(SDL_GameControllerAxis which, Sint16 value, SDL_JoystickID pad = 1) {
    SDL_Event e = blank(SDL_CONTROLLERAXISMOTION);
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(which);
    e.caxis.value = value;
    return e;
}
SDL_Event rightTrigger(Sint16 value, SDL_JoystickID pad = 1) {
    return axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, value, pad);
}
// For a removal, SDL puts the instance id in "which", the same number that button and axis events
// carry. That is how a removal can be matched to the pad that is holding.
SDL_Event removed(SDL_JoystickID pad = 1) {
    SDL_Event e = blank(SDL_CONTROLLERDEVICEREMOVED);
    e.cdevice.which = pad;
    return e;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores, as GoogleTest demands.
struct PadCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> keys;  // what the application was told, one line a key event
};

class GamepadKeys : public ::testing::TestWithParam<PadCase> {};

// The listeners are in place before the input object exists and write into one list, so the order
// between downs and ups is kept as well as their number.
TEST_P(GamepadKeys, ButtonsAndTriggerPressTheKeysOfTheirMeaning) {
    Application application("test");
    std::vector<std::string> keys;
    for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
        application.addLifetimeListener(type, [&keys](Event& e) {
            keys.push_back(e.type() + " " + static_cast<KeyboardEvent&>(e).key());
        });
    }
    GamepadInput input(application);
    for (const auto& event : GetParam().events) input.handle(event);
    EXPECT_EQ(keys, GetParam().keys);
}

// The trigger row step by step: 12287 does nothing, 12288 presses, 32767 does not press again,
// 8192 still holds, 12288 adds nothing, 8191 lets go and 0 is silent. The hold is shared by all
// sources: its keyDown comes with the first button or trigger and its keyUp with the last to let
// go, over two pads as well. In the unplugging row the hold ends before pad_unplugged is sent, and
// the late release of South still ends pad_play but gives no second keyUp for the hold.
INSTANTIATE_TEST_SUITE_P(
    Table, GamepadKeys,
    ::testing::Values(
        PadCase{"SouthHoldsAndPressesPlayInsideTheHold",
                {press(SDL_CONTROLLER_BUTTON_A), release(SDL_CONTROLLER_BUTTON_A)},
                {"keyDown pad_hold", "keyDown pad_play", "keyUp pad_play", "keyUp pad_hold"}},
        PadCase{"EastGoesBackAndTapsFingerThree",
                {press(SDL_CONTROLLER_BUTTON_B), release(SDL_CONTROLLER_BUTTON_B)},
                {"keyDown pad_back", "keyDown pad_finger3", "keyUp pad_finger3", "keyUp pad_back"}},
        PadCase{"ShouldersWestNorthAndStart",
                {press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), press(SDL_CONTROLLER_BUTTON_X),
                 press(SDL_CONTROLLER_BUTTON_Y), press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
                 press(SDL_CONTROLLER_BUTTON_START)},
                {"keyDown pad_finger0", "keyDown pad_finger1", "keyDown pad_finger2",
                 "keyDown pad_finger4", "keyDown pad_pause"}},
        PadCase{"ButtonsAndAxesOfNoUse",
                {press(SDL_CONTROLLER_BUTTON_DPAD_UP), press(SDL_CONTROLLER_BUTTON_BACK),
                 press(SDL_CONTROLLER_BUTTON_GUIDE), axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767),
                 axis(SDL_CONTROLLER_AXIS_LEFTY, 32767)},
                {}},
        // Held from 12288, let go under 8192: a trigger resting between the two does not chatter.
        PadCase{"TheRightTriggerHoldsWithAMarginAgainstChatter",
                {rightTrigger(12287), rightTrigger(12288), rightTrigger(32767), rightTrigger(8192),
                 rightTrigger(12288), rightTrigger(8191), rightTrigger(0)},
                {"keyDown pad_hold", "keyUp pad_hold"}},
        PadCase{"SouthAndTriggerMakeOneHoldUntilBothLetGo",
                {press(SDL_CONTROLLER_BUTTON_A), rightTrigger(32767),
                 release(SDL_CONTROLLER_BUTTON_A), rightTrigger(0)},
                {"keyDown pad_hold", "keyDown pad_play", "keyUp pad_play", "keyUp pad_hold"}},
        PadCase{"TwoPadsHoldUntilTheLastLetsGo",
                {rightTrigger(32767, 1), rightTrigger(32767, 2), rightTrigger(0, 1),
                 rightTrigger(0, 2)},
                {"keyDown pad_hold", "keyUp pad_hold"}},
        PadCase{"APadUnpluggedWhileHoldingLetsGoThenSaysSo",
                {press(SDL_CONTROLLER_BUTTON_A), removed(),
                 // Its buttons' late releases do not reach the hold again.
                 release(SDL_CONTROLLER_BUTTON_A)},
                {"keyDown pad_hold", "keyDown pad_play", "keyUp pad_hold", "keyDown pad_unplugged",
                 "keyUp pad_unplugged", "keyUp pad_play"}},
        PadCase{"AnotherPadUnpluggedKeepsTheHold",
                {rightTrigger(32767, 1), removed(2), rightTrigger(0, 1)},
                {"keyDown pad_hold", "keyDown pad_unplugged", "keyUp pad_unplugged",
                 "keyUp pad_hold"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
