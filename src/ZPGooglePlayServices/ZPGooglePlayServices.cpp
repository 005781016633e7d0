#include "ZPGooglePlayServices/ZPGooglePlayServices.h"

#include "ZPGooglePlayServices/ZPGooglePlayServicesDevice.h"
#include "ZPGooglePlayServices/ZPGooglePlayServicesFallback.h"
#include "game/GameSession.h"
#include "platform/app/Runtime.h"

ZPGooglePlayServices& ZPGooglePlayServices::getInstance() {
    auto& instance = GameSession::current().playServices;
    if (!instance) {
        platform::Runtime& runtime = platform::Runtime::current();
        if (runtime.native().isRegistered(EXTENSION_ID)) {
            instance.reset(new ZPGooglePlayServicesDevice(runtime.native(),
                                                          runtime.application().manufacturer()));
        } else {
            instance.reset(new ZPGooglePlayServicesFallback());
        }
    }
    return *instance;
}

bool ZPGooglePlayServices::instanceExists() {
    return GameSession::exists() && GameSession::current().playServices != nullptr;
}
