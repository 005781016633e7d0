#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/ios/RemoteNotificationEvent.h"
#include "common/ios/RemoteNotifier.h"
#include "platform/native/StatusEvent.h"

// Push notifications on iOS through the platform's remote-notification service. A device that
// has synchronised its token before is not subscribed again.
class ZPPushNotificationManager_iOS {
public:
    using TokenCallback = std::function<void(const std::optional<std::string>& token)>;
    using NotificationCallback = std::function<void(const nlohmann::json& data)>;

    static ZPPushNotificationManager_iOS& getInstance();

    ZPPushNotificationManager_iOS(const ZPPushNotificationManager_iOS&) = delete;
    ZPPushNotificationManager_iOS& operator=(const ZPPushNotificationManager_iOS&) = delete;

    // Unset, the token and the notifications are only logged.
    TokenCallback onTokenReceivedCallback;
    NotificationCallback onNotificationReceivedCallback;

private:
    ZPPushNotificationManager_iOS();
    void onTokenReceived(const RemoteNotificationEvent& event);
    void onNotificationReceived(const RemoteNotificationEvent& event);
    void onStatus(const platform::StatusEvent& event);

    const std::vector<std::string> preferredStyles_ = {
        RemoteNotifier::STYLE_ALERT, RemoteNotifier::STYLE_BADGE, RemoteNotifier::STYLE_SOUND};
    // Only when the manager was built with no stored token.
    std::unique_ptr<RemoteNotifier> remoteNotifier_;
};
