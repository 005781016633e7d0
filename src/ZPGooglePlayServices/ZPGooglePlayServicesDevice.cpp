/*
 * Connects the game to the native half: the constructor creates the extension context, listens to
 * its status events and builds both managers on that same context. If it stops early there is no
 * listener and the public manager pointers stay null.
 */
#include "ZPGooglePlayServices/ZPGooglePlayServicesDevice.h"

#include <utility>

#include "ZPGooglePlayServices/ZPGooglePlayServicesConstant.h"
#include "platform/app/Log.h"

ZPGooglePlayServicesDevice::ZPGooglePlayServicesDevice(platform::NativeRegistry& registry,
                                                       std::string manufacturer)
    : manufacturer_(std::move(manufacturer)) {
    // While getInstance builds this object the session's slot is still empty, so the check lets it
    // through; it stops an object built after one is stored.
    if (instanceExists()) {
        platform::log("ZPGooglePlayServices error: use the getInstance()");
        return;
    }
    context_ = registry.createContext(EXTENSION_ID);
    if (!context_) {
        platform::log("ZPGooglePlayServices error: context not initialized.");
        return;
    }
    statusListener_ = context_->addTypedListener<platform::StatusEvent>(
        platform::StatusEvent::STATUS, [this](platform::StatusEvent& e) { onStatus(e); });
    ownedPushManager_ = std::make_unique<ZPPushNotificaiton>(*this, context_);
    ownedGameManager_ = std::make_unique<ZPGames>(*this, context_);
    pushManager = ownedPushManager_.get();
    gameManager = ownedGameManager_.get();
}

bool ZPGooglePlayServicesDevice::zpIsSupported() const {
    // The search is case-sensitive and matches anywhere in the text: "Android Tablet" counts,
    // "android" does not.
    return manufacturer_.find("Android") != std::string::npos;
}

void ZPGooglePlayServicesDevice::onStatus(const platform::StatusEvent& event) {
    if (event.code() == ZPGooglePlayServicesConstant::ZP_MSG_SIMPLE_LOG) {
        platform::log("ZPGooglePlayServices native log message:\n" + event.level());
    }
    // Each manager acts on its own codes only, so both always see the event.
    pushManager->onStatus(event.code(), event.level());
    gameManager->onStatus(event.code(), event.level());
}
