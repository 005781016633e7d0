#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/NativeRegistry.h"

// Screen views and game events for Google Analytics, through the platform's analytics
// extension. Fire and forget: the flags returned only say whether a hit was handed over.
class ZPGoogleAnalytics {
public:
    using Text = std::optional<std::string>;

    // The platform's analytics extension. Hits are queued by "send" and go out on "dispatch".
    struct Extension {
        static constexpr const char* ID = "platform.GoogleAnalytics";
        // (tracking id) -> tracker handle (text)
        static constexpr const char* GET_TRACKER = "getTracker";
        // (tracker, hit) -> true when queued
        static constexpr const char* SEND = "send";
        static constexpr const char* DISPATCH = "dispatch";
        // (tracker) -> text
        static constexpr const char* GET_APP_VERSION = "getAppVersion";
        static constexpr const char* GET_APP_NAME = "getAppName";
        static constexpr const char* GET_APP_ID = "getAppId";
    };

    // The first call creates the wrapper on the current runtime; later calls return it and
    // ignore their argument.
    static ZPGoogleAnalytics& getInstance(const Text& trackerId = std::nullopt);

    ZPGoogleAnalytics(platform::NativeRegistry& registry, const Text& trackerId);

    // Whether the current runtime offers the analytics extension.
    static bool isSupported();
    bool canWork() const;

    bool trackView(const Text& viewName);
    // A label or value of none is left out of the hit; 0 and "" are sent.
    bool trackEvent(const Text& eventCategory, const Text& eventAction,
                    const Text& eventLabel = std::nullopt,
                    std::optional<double> eventValue = std::nullopt);

    Text getAppVersion();
    Text getAppName();
    Text getAppBundleIdentifier();

private:
    void sendNow(const nlohmann::json& hit);
    Text trackerText(const char* function);

    Text trackingId_;
    std::shared_ptr<platform::ExtensionContext> analytics_;
    Text tracker_;
};
