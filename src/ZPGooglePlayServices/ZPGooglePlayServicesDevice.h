#pragma once

#include <memory>
#include <string>

#include "ZPGooglePlayServices/ZPGames.h"
#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "ZPGooglePlayServices/ZPPushNotificaiton.h"
#include "platform/events/Subscription.h"
#include "platform/native/NativeRegistry.h"
#include "platform/native/StatusEvent.h"

// The Play services extension through its native half; it hands every status event to the
// push manager and then to the games manager.
class ZPGooglePlayServicesDevice : public ZPGooglePlayServices {
public:
    // The manufacturer text decides support.
    ZPGooglePlayServicesDevice(platform::NativeRegistry& registry, std::string manufacturer);

    bool zpIsSupported() const override;

private:
    void onStatus(const platform::StatusEvent& event);

    std::string manufacturer_;
    std::shared_ptr<platform::ExtensionContext> context_;
    std::unique_ptr<ZPPushNotificaiton> ownedPushManager_;
    std::unique_ptr<ZPGames> ownedGameManager_;
    // Last, so it goes first: no status reaches the managers as they go.
    platform::Subscription statusListener_;
};
