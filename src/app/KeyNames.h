#pragma once

#include <string>

#include <SDL.h>

// The name a key goes by in the program: "back", "space", "up", "escape", "1", "p", ...
std::string keyName(SDL_Keycode key);
