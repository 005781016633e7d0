/*
 * Translates status events of the native notification context into events for this object's own
 * listeners. The constructor subscribes onStatus to the context, and onStatus picks the event by
 * status code: a token, a notification, or a plain status for other codes. Without a context
 * nothing is listened to and subscribe answers false.
 */
#include "common/ios/RemoteNotifier.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "common/ios/RemoteNotificationEvent.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/native/ExtensionContext.h"
#include "platform/native/NativeRegistry.h"

using nlohmann::json;

RemoteNotifier::RemoteNotifier() : RemoteNotifier(platform::current::native()) {}

RemoteNotifier::RemoteNotifier(platform::NativeRegistry& registry)
    : context_(registry.createContext(Extension::ID)) {
    if (!context_) return;
    statusListener_ = context_->addTypedListener<platform::StatusEvent>(
        platform::StatusEvent::STATUS, [this](platform::StatusEvent& e) { onStatus(e); });
}

bool RemoteNotifier::isSupported() {
    // The order matters: native() is asked only once a current runtime is known to exist.
    return platform::current::exists() && platform::current::native().isRegistered(Extension::ID);
}

bool RemoteNotifier::subscribe(const std::vector<std::string>& styles) {
    if (!context_) return false;
    json result = context_->call(Extension::SUBSCRIBE, {styles});
    // Only a boolean true counts as accepted; an error object or null gives false.
    return result.is_boolean() && result.get<bool>();
}

void RemoteNotifier::onStatus(const platform::StatusEvent& event) {
    if (event.code() == Extension::TOKEN) {
        RemoteNotificationEvent token(RemoteNotificationEvent::TOKEN, event.level(), nullptr);
        dispatchEvent(token);
    } else if (event.code() == Extension::NOTIFICATION) {
        // Data that is not JSON is handed over as the text it is.
        json data = json::parse(event.level(), nullptr, false);
        // With exceptions turned off, parse marks bad input as discarded instead of throwing.
        if (data.is_discarded()) data = event.level();
        RemoteNotificationEvent notification(RemoteNotificationEvent::NOTIFICATION, "",
                                             std::move(data));
        dispatchEvent(notification);
    } else {
        platform::StatusEvent status(event.code(), event.level());
        dispatchEvent(status);
    }
}
