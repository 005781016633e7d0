#pragma once

#include <string>

// The keys a game controller presses on the application, each named for what it means, so that
// the desktop controls take them as they take the keyboard's.
namespace pad_keys {

// Held while the south button or the right trigger is: a finger held on the playfield.
inline constexpr const char* kHold = "pad_hold";
// The play button of the page that shows one.
inline constexpr const char* kPlay = "pad_play";
// Home, or back to the page before.
inline constexpr const char* kBack = "pad_back";
// Pause, and resume from the pause menu.
inline constexpr const char* kPause = "pad_pause";
// Pressed and released at once when a controller goes away.
inline constexpr const char* kUnplugged = "pad_unplugged";
// Taps the controller's finger 0 to 4.
inline std::string finger(int index) {
    return "pad_finger" + std::to_string(index);
}

}  // namespace pad_keys
