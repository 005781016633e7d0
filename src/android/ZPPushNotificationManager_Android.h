#pragma once

#include <functional>
#include <optional>
#include <string>

// Push notifications on Android through the Play services extension. A device that has
// synchronised its token before registers no new one.
class ZPPushNotificationManager_Android {
public:
    using Text = std::optional<std::string>;
    using TokenCallback = std::function<void(const Text& token)>;
    using NotificationCallback = std::function<void(const std::string& message)>;

    // The project (push sender) id counts only on the first call.
    static ZPPushNotificationManager_Android& getInstance(
        const Text& googleProjectId = std::nullopt);

    ZPPushNotificationManager_Android(const ZPPushNotificationManager_Android&) = delete;
    ZPPushNotificationManager_Android& operator=(const ZPPushNotificationManager_Android&) = delete;

    // Unset, the token and the notifications are only logged.
    TokenCallback onTokenReceivedCallback;
    NotificationCallback onNotificationReceivedCallback;

private:
    explicit ZPPushNotificationManager_Android(const Text& googleProjectId);
    void onTokenReceived(const Text& token, int errorCode, bool fromPreferences);
    void onNotificationReceived(const std::string& message);
};
