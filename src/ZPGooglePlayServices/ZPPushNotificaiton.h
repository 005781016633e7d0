#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/native/ExtensionContext.h"

class ZPGooglePlayServices;

// Push registration through the Play services extension (Google Cloud Messaging).
class ZPPushNotificaiton {
public:
    using RegistrationCallback = std::function<void(const std::optional<std::string>& token,
                                                    int errorCode, bool fromPreferences)>;
    using ReceivedCallback = std::function<void(const std::string& message)>;

    ZPPushNotificaiton(ZPGooglePlayServices& service,
                       std::shared_ptr<platform::ExtensionContext> context);

    // Only where Play services are supported: keeps the callback (replacing an earlier one) and
    // asks the native side for a token; the answer arrives as a status event.
    void zpPushNotificationRegisterToken(const std::optional<std::string>& projectId = std::nullopt,
                                         RegistrationCallback callback = {});
    // Only where Play services are supported.
    void zpPushNotificationSetReceivedCallback(ReceivedCallback notifcationCallback = {});

    // Acts on the registration and notification codes; ignores the others.
    void onStatus(const std::string& code, const std::string& level);

private:
    void onRegistrationReply(const std::string& level);

    ZPGooglePlayServices& service_;
    std::shared_ptr<platform::ExtensionContext> context_;
    RegistrationCallback registrationCallback_;
    ReceivedCallback receivedCallback_;
};
