#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "common/ios/GameCenterManager.h"
#include "common/ios/RemoteNotifier.h"
#include "platform/native/NativeHalf.h"

// Native halves that answer the way a device would, for start-ups in tests.

// The utility extension of a device in Rome.
class FakeUtility : public platform::NativeHalf {
public:
    nlohmann::json call(const std::string& function, const std::vector<nlohmann::json>&) override {
        if (function == "zpIsSupported") return true;
        if (function == "zpGetTimezone") return "Europe/Rome";
        if (function == "zpGetAppVersion") return "1.2.3";
        if (function == "zpGetDeviceLanguage") return "it";
        return nullptr;
    }
};

// Game Center with a local player who can report scores; authentication never answers.
class FakeGameCenter : public platform::NativeHalf {
public:
    nlohmann::json call(const std::string& function, const std::vector<nlohmann::json>&) override {
        return function == GameCenterManager::Extension::IS_SUPPORTED ? nlohmann::json(true)
                                                                      : nlohmann::json();
    }
};

// The push service of an iPhone: a subscription brings a report of the service, the token as
// the device reports it and a first notification.
class FakeRemoteNotifier : public platform::NativeHalf {
public:
    explicit FakeRemoteNotifier(std::string token) : token_(std::move(token)) {}
    nlohmann::json call(const std::string& function, const std::vector<nlohmann::json>&) override {
        if (function != RemoteNotifier::Extension::SUBSCRIBE) return nullptr;
        emitStatus("permission", "granted");
        emitStatus(RemoteNotifier::Extension::TOKEN, token_);
        emitStatus(RemoteNotifier::Extension::NOTIFICATION, R"({"alert": "hi"})");
        return true;
    }

private:
    std::string token_;
};

// The Play services of an Android device: a sign-in state, a fixed leaderboards list, and a
// push registration that brings the given reply and a first notification.
class FakePlayServices : public platform::NativeHalf {
public:
    FakePlayServices(bool signedIn, nlohmann::json leaderboards, nlohmann::json registration)
        : signedIn_(signedIn),
          leaderboards_(std::move(leaderboards)),
          registration_(std::move(registration)) {}

    nlohmann::json call(const std::string& function, const std::vector<nlohmann::json>&) override {
        if (function == "zpGamesIsSignedIn") return signedIn_;
        if (function == "zpGamesGetAllLeaderboards") {
            emitStatus("ZP_PLAYSERVICES_GAME_GET_ALL_LEADERBOARDS",
                       nlohmann::json({{"result", 1}, {"list", leaderboards_}}).dump());
        }
        if (function == "zpPushTokenRegister") {
            emitStatus("ZP_PLAYSERVICES_PUSH_REGISTRATION_COMPLETED", registration_.dump());
            emitStatus("ZP_PLAYSERVICES_PUSH_NOTIFICATION_RECEIVED", "hello");
        }
        return nullptr;
    }

private:
    bool signedIn_;
    nlohmann::json leaderboards_;
    nlohmann::json registration_;
};
