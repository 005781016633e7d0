/*
 * Registers for push tokens and passes them to the installation record on the backend. Each
 * platform's routine stops if the store shows a finished sync, and otherwise sets a callback that
 * hands the token to submitTokenUpdate. The flag and token are stored only after the backend
 * accepts them, so a failed update is tried again at a later start-up. startUp calls these
 * routines after a successful installation sync, since the update names the record by its object
 * id.
 */
#include "android/ZPPushNotificationManager_Android.h"
#include "game/ZPGlobal.h"
#include "game/ZPLowerCase.h"
#include "game/ZPSettings.h"
#include "ios/ZPPushNotificationManager_iOS.h"
#include "platform/app/Log.h"
#include "utility/ZPParseUtils.h"

namespace {

// Each platform has its own flag, while the token key is shared. The checks ask only whether a
// flag is present and not null.
constexpr const char* kIosSyncedKey = "push_token_ios_sync_ok";
constexpr const char* kAndroidSyncedKey = "push_token_android_sync_ok";

}  // namespace

void ZPGlobal::initPushNotificationsIos() {
    const nlohmann::json& data = sharedGameObj->data();
    // Both the flag and a readable token are required; a flag whose token is gone leads to a new
    // registration.
    if (data.contains(kIosSyncedKey) && !data[kIosSyncedKey].is_null() && currentPushToken()) {
        platform::log("Push Notification iOS: token was already synchronized");
        return;
    }
    ZPPushNotificationManager_iOS::getInstance().onTokenReceivedCallback =
        [this](const Text& token) {
            if (!token) {
                platform::log("Push Notification iOS: No push notification token received :( ");
                return;
            }
            platform::log("Push Notification iOS: subscription OK! token: '" + *token +
                          "'. Now Sync Installation...");
            submitTokenUpdate(*token, true);
        };
}

void ZPGlobal::initPushNotificationsAndroid() {
    // Obtained before the check, so the manager is set up even when the token is already
    // synchronized. The iOS routine gets its manager only when it needs a token.
    ZPPushNotificationManager_Android& manager =
        ZPPushNotificationManager_Android::getInstance(ZPSettings::current().pushSenderId);
    const nlohmann::json& data = sharedGameObj->data();
    if (data.contains(kAndroidSyncedKey) && !data[kAndroidSyncedKey].is_null() &&
        currentPushToken()) {
        platform::log("Push Notification Android: token was already synchronized");
        return;
    }
    manager.onTokenReceivedCallback = [this](const Text& token) {
        if (!token) {
            platform::log("Push Notification Android: No push notification token received :( ");
            return;
        }
        platform::log("Push Notification Android: subscription OK! token: '" + *token +
                      "'. Now Sync Installation...");
        submitTokenUpdate(*token, false);
    };
}

void ZPGlobal::submitTokenUpdate(const std::string& token, bool ios) {
    ZPParseUtils* parse = ZPParseUtils::getInstance();
    if (!parse) return;
    // The record keeps iOS tokens in lower case; Android tokens go as they came.
    const std::string sent = ios ? zpLowerCase(token) : token;
    const std::string prefix = ios ? "Push Notification iOS: " : "Push Notification Android: ";
    // The negated flag adds the sender id for Android only.
    parse->modifyParseInstallation(
        getLocalParseInstallationObjectId(), sent, std::nullopt, getExtraInstallationParams(!ios),
        [this, sent, prefix, ios](const ZPParseUtils::OptionalJson&, const Text&, bool error) {
            if (error) {
                platform::log(prefix + "failed to syncronize token");
                return;
            }
            platform::log(prefix + "syncronized with success!");
            // The token is saved in the form that was sent, so a record created later from
            // currentPushToken carries the same text. One flush writes the flag and the token
            // together.
            sharedGameObj->data()[ios ? kIosSyncedKey : kAndroidSyncedKey] = true;
            sharedGameObj->data()["push_token"] = sent;
            sharedGameObj->flush();
        });
}
