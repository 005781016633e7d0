#pragma once

#include "platform/events/EventDispatcher.h"

class ZPGames;
class ZPPushNotificaiton;

// The game's Play services extension: Google Play Games and push registration on Android. A
// device implementation talks to the native half; where the program has no half for the
// extension the fallback has no managers.
class ZPGooglePlayServices : public platform::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.quillmar.ZPGooglePlayServices";

    // The first call picks the device implementation when the current runtime has a half for
    // the extension, the fallback otherwise.
    static ZPGooglePlayServices& getInstance();

    // True on an Android device.
    virtual bool zpIsSupported() const = 0;

    // Both null without a context.
    ZPPushNotificaiton* pushManager = nullptr;
    ZPGames* gameManager = nullptr;

protected:
    ZPGooglePlayServices() = default;
    static bool instanceExists();
};
