/*
 * Connects the game to the push side of the Play services extension. The first getInstance() call
 * builds the manager, whose constructor asks for a token if none is held and subscribes to
 * messages. Both come back through lambdas to the private handlers, which pass them to the game's
 * callbacks or log them.
 */
#include "android/ZPPushNotificationManager_Android.h"

#include <memory>

#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "ZPGooglePlayServices/ZPPushNotificaiton.h"
#include "game/GameSession.h"
#include "game/ZPGlobal.h"
#include "platform/app/Log.h"

ZPPushNotificationManager_Android& ZPPushNotificationManager_Android::getInstance(
    const Text& googleProjectId) {
    auto& manager = GameSession::current().pushAndroid;
    // Plain new because the constructor is private, out of reach of std::make_unique.
    if (!manager) manager.reset(new ZPPushNotificationManager_Android(googleProjectId));
    return *manager;
}

ZPPushNotificationManager_Android::ZPPushNotificationManager_Android(const Text& googleProjectId) {
    // Without an id the manager exists but asks for neither a token nor messages.
    if (!googleProjectId) {
        platform::log("ZPPushNotificationManager_Android: Missing Google Project App Id!");
        return;
    }
    platform::log("ZPPushNotificationManager_Android: initialization...");
    // Without the Play services half there is no push manager to register through.
    ZPPushNotificaiton* push = ZPGooglePlayServices::getInstance().pushManager;
    if (!push) return;
    // A token already held skips only the registration; the message callback below is set either
    // way.
    if (!ZPGlobal::getInstance().currentPushToken()) {
        push->zpPushNotificationRegisterToken(
            googleProjectId, [this](const Text& token, int errorCode, bool fromPreferences) {
                onTokenReceived(token, errorCode, fromPreferences);
            });
    }
    push->zpPushNotificationSetReceivedCallback(
        [this](const std::string& message) { onNotificationReceived(message); });
}

void ZPPushNotificationManager_Android::onTokenReceived(const Text& token, int errorCode,
                                                        bool fromPreferences) {
    // Looked up when the token arrives, so a callback set after getInstance() can still receive
    // it. The error code and origin appear only in the log.
    if (onTokenReceivedCallback) {
        onTokenReceivedCallback(token);
        return;
    }
    platform::log("ZPPushNotificationManager_Android: " + token.value_or("null") +
                  "\n ErrorCode:" + std::to_string(errorCode) +
                  "\n From preferences:" + (fromPreferences ? "YES" : "NO"));
}

void ZPPushNotificationManager_Android::onNotificationReceived(const std::string& message) {
    if (onNotificationReceivedCallback) {
        onNotificationReceivedCallback(message);
        return;
    }
    platform::log("ZPPushNotificationManager_Android::onNotificationReceived - Message: '" +
                  message + "'");
}
