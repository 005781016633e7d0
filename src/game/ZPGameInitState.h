#pragma once

#include "platform/events/Subscription.h"

// What gameInit leaves behind, kept by the game session.
struct ZPGameInitState {
    bool initialized = false;
    // The broadcaster and the theme manager outlive the game's objects.
    platform::Subscription deactivationListener;
    platform::Subscription themeChangeListener;
};
