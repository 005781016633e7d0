#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/events/Event.h"

// What the remote-notification service delivers: the device token after a subscription, or a
// notification's data.
class RemoteNotificationEvent : public platform::Event {
public:
    static constexpr const char* TOKEN = "token";
    static constexpr const char* NOTIFICATION = "notification";

    RemoteNotificationEvent(std::string type, std::string tokenId, nlohmann::json data)
        : Event(std::move(type)), tokenId_(std::move(tokenId)), data_(std::move(data)) {}

    // Empty unless the event is a TOKEN.
    const std::string& tokenId() const { return tokenId_; }
    // Null unless the event is a NOTIFICATION.
    const nlohmann::json& data() const { return data_; }

private:
    std::string tokenId_;
    nlohmann::json data_;
};
