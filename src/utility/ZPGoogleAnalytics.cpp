/*
 * Reports screen views and events to Google Analytics through a native extension. The constructor
 * opens the extension and asks it for a tracker handle; if that fails the object still exists, but
 * canWork() is false, tracking returns false and the text getters give none. Tracking calls build
 * a JSON hit and pass it to sendNow, while the getters share trackerText.
 */
#include "utility/ZPGoogleAnalytics.h"

#include "game/GameSession.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Log.h"
#include "platform/codec/NumberText.h"
#include "platform/native/ExtensionContext.h"
#include "platform/native/NativeRegistry.h"

using nlohmann::json;

namespace {}  // namespace

ZPGoogleAnalytics& ZPGoogleAnalytics::getInstance(const Text& trackerId) {
    // A reference to the session's own pointer, so the reset below stores the new object in the
    // session.
    auto& analytics = GameSession::current().analytics;
    if (!analytics) analytics.reset(new ZPGoogleAnalytics(platform::current::native(), trackerId));
    return *analytics;
}

bool ZPGoogleAnalytics::isSupported() {
    return platform::current::exists() && platform::current::native().isRegistered(Extension::ID);
}

ZPGoogleAnalytics::ZPGoogleAnalytics(platform::NativeRegistry& registry, const Text& trackerId) {
    if (registry.isRegistered(Extension::ID)) analytics_ = registry.createContext(Extension::ID);
    // Covers both an unregistered extension and a context that could not be created.
    if (!analytics_) {
        platform::log("ZPGoogleAnalytics -> This Google Analytics extension seems not supported");
        return;
    }
    if (!trackerId) {
        platform::log("ZPGoogleAnalytics -> undefined trackerId");
        return;
    }
    trackingId_ = trackerId;
    platform::log("ZPGoogleAnalytics initializing with trackerID '" + *trackerId + "'");
    json tracker = analytics_->call(Extension::GET_TRACKER, {*trackerId});
    // An answer that is not text leaves the tracker empty, and canWork() stays false although the
    // tracking id is set.
    if (tracker.is_string()) tracker_ = tracker.get<std::string>();
}

// Both values are set only after the context was made, so true also means analytics_ is not null;
// the methods that use it rely on this.
bool ZPGoogleAnalytics::canWork() const {
    return trackingId_ && tracker_;
}

// Call only when canWork() holds, as the context and tracker are used unchecked. Dispatching after
// each hit keeps it from waiting in the queue.
void ZPGoogleAnalytics::sendNow(const json& hit) {
    analytics_->call(Extension::SEND, {*tracker_, hit});
    analytics_->call(Extension::DISPATCH);
}

bool ZPGoogleAnalytics::trackView(const Text& viewName) {
    if (!viewName || !canWork()) return false;
    sendNow({{"hitType", "screenview"}, {"screenName", *viewName}});
    platform::log("ZPGoogleAnalytics::trackView -> '" + *viewName + "'");
    return true;
}

bool ZPGoogleAnalytics::trackEvent(const Text& eventCategory, const Text& eventAction,
                                   const Text& eventLabel, std::optional<double> eventValue) {
    if (!eventCategory || !eventAction || !canWork()) return false;
    // A list made up of pairs that start with a text becomes a JSON object, not an array.
    json hit = {
        {"hitType", "event"}, {"eventCategory", *eventCategory}, {"eventAction", *eventAction}};
    if (eventLabel) hit["eventLabel"] = *eventLabel;
    if (eventValue) hit["eventValue"] = *eventValue;
    sendNow(hit);
    platform::log("ZPGoogleAnalytics::trackEvent -> cat:'" + *eventCategory + "' act:'" +
                  *eventAction + "' lbl:'" + eventLabel.value_or("N/A") + "' val:'" +
                  (eventValue ? platform::numberText(*eventValue) : std::string("N/A")) + "'");
    return true;
}

ZPGoogleAnalytics::Text ZPGoogleAnalytics::trackerText(const char* function) {
    if (!canWork()) return std::nullopt;
    json result = analytics_->call(function, {*tracker_});
    if (!result.is_string()) return std::nullopt;
    return result.get<std::string>();
}

ZPGoogleAnalytics::Text ZPGoogleAnalytics::getAppVersion() {
    return trackerText(Extension::GET_APP_VERSION);
}

ZPGoogleAnalytics::Text ZPGoogleAnalytics::getAppName() {
    return trackerText(Extension::GET_APP_NAME);
}

ZPGoogleAnalytics::Text ZPGoogleAnalytics::getAppBundleIdentifier() {
    return trackerText(Extension::GET_APP_ID);
}
