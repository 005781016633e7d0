/*
 * Keeps one push manager per game session, which subscribes for remote notifications while it is
 * being built and passes the resulting events on. Tokens and notification data go to the two
 * callbacks, or to the log while the matching callback is unset; status events only reach the log.
 * The callbacks are looked up when an event arrives, so they can be set after getInstance() has
 * built the manager.
 */
#include "ios/ZPPushNotificationManager_iOS.h"

#include "game/GameSession.h"
#include "game/ZPGlobal.h"
#include "platform/app/Log.h"

namespace {

std::string flagText(bool flag) {
    return flag ? "true" : "false";
}

// The event's type and flags, as the log lines give them.
std::string describe(const platform::Event& event) {
    // Events of the platform cannot be cancelled.
    return "Event type '" + event.type() + "' bubbles '" + flagText(event.bubbles()) +
           "' cancelable '" + flagText(false) + "'";
}

}  // namespace

ZPPushNotificationManager_iOS& ZPPushNotificationManager_iOS::getInstance() {
    // The reference matters: reset() has to fill the session's own slot, so that later calls find
    // the same manager. Plain new is used because std::make_unique could not reach the private
    // constructor.
    auto& manager = GameSession::current().pushIos;
    if (!manager) manager.reset(new ZPPushNotificationManager_iOS());
    return *manager;
}

ZPPushNotificationManager_iOS::ZPPushNotificationManager_iOS() {
    platform::log("ZPPushNotificationManager_iOS: initialization...");
    // Returning here leaves remoteNotifier_ null with no listener registered, so neither callback
    // runs for this manager.
    if (ZPGlobal::getInstance().currentPushToken()) return;
    remoteNotifier_ = std::make_unique<RemoteNotifier>();
    // The token arrives as a later event, so the listener set right after is in time.
    remoteNotifier_->subscribe(preferredStyles_);
    // The notifier is this manager's own, so its listeners last as long as it does.
    remoteNotifier_->addLifetimeListener<RemoteNotificationEvent>(
        RemoteNotificationEvent::TOKEN, [this](RemoteNotificationEvent& e) { onTokenReceived(e); });
    remoteNotifier_->addLifetimeListener<RemoteNotificationEvent>(
        RemoteNotificationEvent::NOTIFICATION,
        [this](RemoteNotificationEvent& e) { onNotificationReceived(e); });
    remoteNotifier_->addLifetimeListener<platform::StatusEvent>(
        platform::StatusEvent::STATUS, [this](platform::StatusEvent& e) { onStatus(e); });
}

void ZPPushNotificationManager_iOS::onTokenReceived(const RemoteNotificationEvent& event) {
    if (onTokenReceivedCallback) {
        // An empty token id reaches the callback as nullopt, so it tests the optional and not the
        // text.
        onTokenReceivedCallback(event.tokenId().empty() ? std::nullopt
                                                        : std::optional(event.tokenId()));
        return;
    }
    platform::log("ZPPushNotificationManager_iOS::onTokenReceived - " + describe(event) +
                  " tokenId '" + event.tokenId() + "'");
}

void ZPPushNotificationManager_iOS::onNotificationReceived(const RemoteNotificationEvent& event) {
    if (onNotificationReceivedCallback) {
        onNotificationReceivedCallback(event.data());
        return;
    }
    platform::log("ZPPushNotificationManager_iOS::onNotificationReceived - " + describe(event));
}

void ZPPushNotificationManager_iOS::onStatus(const platform::StatusEvent& event) {
    // remoteNotifier_ is not null here, as this method runs only from a listener on that notifier.
    platform::log("ZPPushNotificationManager_iOS::statusHandler - Event Level '" + event.level() +
                  "' event code '" + event.code() + "'\n currentTarget '" +
                  remoteNotifier_->description() + "'");
}
