#pragma once

#include "game/ZPGameUtils.h"
#include "platform/display/DisplayObject.h"

// A named control of the menu clip's current page, if it is one of that class.
template <class T = platform::DisplayObject>
T* zpMenuChild(const char* name) {
    const auto menu = ZPGameUtils::zpGameMenu();
    return menu ? menu->child<T>(name) : nullptr;
}
