/*
 * Creates the Play services object on first use and stores it in the current game session, so
 * later calls get the same one while the session holds it. instanceExists creates neither: it
 * makes sure there is a session before it asks for the current one.
 */
#include "ZPGooglePlayServices/ZPGooglePlayServices.h"

#include "ZPGooglePlayServices/ZPGooglePlayServicesDevice.h"
#include "ZPGooglePlayServices/ZPGooglePlayServicesFallback.h"
#include "game/GameSession.h"
#include "platform/app/Application.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/native/NativeRegistry.h"

ZPGooglePlayServices& ZPGooglePlayServices::getInstance() {
    auto& instance = GameSession::current().playServices;
    if (!instance) {
        if (platform::current::native().isRegistered(EXTENSION_ID)) {
            instance.reset(new ZPGooglePlayServicesDevice(
                platform::current::native(), platform::current::application().manufacturer()));
        } else {
            instance.reset(new ZPGooglePlayServicesFallback());
        }
    }
    return *instance;
}

bool ZPGooglePlayServices::instanceExists() {
    return GameSession::exists() && GameSession::current().playServices != nullptr;
}
