#pragma once

#include <SDL.h>

#include <string>

// The name a key goes by in the program: "back", "space", "up", "escape", "1", "p", ...
std::string keyName(SDL_Keycode key);
