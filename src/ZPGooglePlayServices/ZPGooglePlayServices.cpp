#include "ZPGooglePlayServices/ZPGooglePlayServices.h"

#include "ZPGooglePlayServices/ZPGooglePlayServicesDevice.h"
#include "ZPGooglePlayServices/ZPGooglePlayServicesFallback.h"
#include "platform/app/Runtime.h"

ZPGooglePlayServices* ZPGooglePlayServices::instance_ = nullptr;

ZPGooglePlayServices& ZPGooglePlayServices::getInstance() {
    if (!instance_) {
        platform::Runtime& runtime = platform::Runtime::current();
        if (runtime.native().isRegistered(EXTENSION_ID)) {
            instance_ = new ZPGooglePlayServicesDevice(runtime.native(),
                                                       runtime.application().manufacturer());
        } else {
            instance_ = new ZPGooglePlayServicesFallback();
        }
    }
    return *instance_;
}

void ZPGooglePlayServices::resetForTests() {
    delete instance_;
    instance_ = nullptr;
}
