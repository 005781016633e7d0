#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/native/NativeRegistry.h"
#include "platform/native/StatusEvent.h"

// The platform's remote-notification service (the Apple Push Notification service on iOS),
// reached through its native context. It dispatches RemoteNotificationEvent TOKEN and
// NOTIFICATION, and every other report of the service as a platform::StatusEvent.
class RemoteNotifier : public platform::EventDispatcher {
public:
    // The service's native side: "subscribe" takes the styles, the token arrives later.
    struct Extension {
        static constexpr const char* ID = "platform.RemoteNotifier";
        static constexpr const char* SUBSCRIBE = "subscribe";        // (styles) -> true
        static constexpr const char* TOKEN = "token";                // level: the token
        static constexpr const char* NOTIFICATION = "notification";  // level: data as JSON
    };

    static constexpr const char* STYLE_ALERT = "alert";
    static constexpr const char* STYLE_BADGE = "badge";
    static constexpr const char* STYLE_SOUND = "sound";

    // On the current runtime.
    RemoteNotifier();
    explicit RemoteNotifier(platform::NativeRegistry& registry);

    // Whether the current runtime offers the service.
    static bool isSupported();

    // False when the service is missing or refuses.
    bool subscribe(const std::vector<std::string>& styles);

    std::string description() const { return "[object RemoteNotifier]"; }

private:
    void onStatus(const platform::StatusEvent& event);

    std::shared_ptr<platform::ExtensionContext> context_;
    platform::Subscription statusListener_;
};
