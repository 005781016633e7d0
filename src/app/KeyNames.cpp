/*
 * Gives a few keys fixed names and every other key SDL's own name in lower case, so that the P key
 * becomes "p".
 */
#include "app/KeyNames.h"

#include <algorithm>
#include <cctype>

std::string keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_AC_BACK:
            return "back";
        case SDLK_SPACE:
            return "space";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_RETURN:
            return "return";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(key);
    // The unsigned char matters: tolower is undefined for negative values, which bytes of
    // non-ASCII names could give.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}
