/*
 * Asks the native side for a push token and hands the reply, and later the incoming notifications,
 * to stored callbacks. Both arrive through onStatus, which picks the callback by the event's code
 * and drops the event if none is stored. A notification's text is passed on as it came, while a
 * registration reply is parsed and checked first.
 */
#include "ZPGooglePlayServices/ZPPushNotificaiton.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "ZPGooglePlayServices/ZPGooglePlayServicesConstant.h"
#include "platform/app/Log.h"

using nlohmann::json;

ZPPushNotificaiton::ZPPushNotificaiton(ZPGooglePlayServices& service,
                                       std::shared_ptr<platform::ExtensionContext> context)
    : service_(service), context_(std::move(context)) {}

void ZPPushNotificaiton::zpPushNotificationRegisterToken(
    const std::optional<std::string>& projectId, RegistrationCallback callback) {
    if (!service_.zpIsSupported()) return;
    // Stored before the native call, so that the callback is in place even if the reply comes
    // while the call is still running.
    registrationCallback_ = std::move(callback);
    // Without a project id a JSON null is sent in its place.
    context_->call("zpPushTokenRegister", {projectId ? json(*projectId) : json()});
}

void ZPPushNotificaiton::zpPushNotificationSetReceivedCallback(
    ReceivedCallback notifcationCallback) {
    if (!service_.zpIsSupported()) return;
    receivedCallback_ = std::move(notifcationCallback);
}

void ZPPushNotificaiton::onStatus(const std::string& code, const std::string& level) {
    if (code == ZPGooglePlayServicesConstant::ZP_MSG_PUSH_REGISTRATION_COMPLETED) {
        onRegistrationReply(level);
    } else if (code == ZPGooglePlayServicesConstant::ZP_MSG_PUSH_NOTIFICATION_RECEIVED) {
        if (!receivedCallback_) return;
        // A copy, since the callback may set a new one and so overwrite the member while it runs.
        ReceivedCallback callback = receivedCallback_;
        callback(level);
    }
}

void ZPPushNotificaiton::onRegistrationReply(const std::string& level) {
    if (!registrationCallback_) return;
    // [token or null, error code, from-preferences flag]
    json reply = json::parse(level, nullptr, false);
    // The types are checked before the conversions below, which throw on a mismatch. ["abc", 0,
    // false] and [null, 5, true] pass; a reply with two entries does not, and is logged without
    // calling the callback.
    const bool wellFormed = reply.is_array() && reply.size() == 3 &&
                            (reply[0].is_string() || reply[0].is_null()) &&
                            reply[1].is_number_integer() && reply[2].is_boolean();
    if (!wellFormed) {
        platform::log("ZPPushNotificaiton: unreadable registration reply: " + level);
        return;
    }
    std::optional<std::string> token;
    if (reply[0].is_string()) token = reply[0].get<std::string>();
    RegistrationCallback callback = registrationCallback_;
    callback(token, reply[1].get<int>(), reply[2].get<bool>());
}
