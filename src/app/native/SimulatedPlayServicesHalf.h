#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/native/NativeHalf.h"

// Play services of the simulated Android phone: the player signs in when the game asks, the
// list holds one leaderboard, submissions and views are logged, and push registration answers
// with the device's token.
class SimulatedPlayServicesHalf : public platform::NativeHalf {
public:
    // One Play services for all the contexts of a run.
    struct Service {
        std::string leaderboardId;
        std::string leaderboardName;
        std::string pushToken;
        bool tokenIssued = false;
        bool signedIn = false;
        bool promptOnStart = false;
    };

    explicit SimulatedPlayServicesHalf(std::shared_ptr<Service> service)
        : service_(std::move(service)) {}

    nlohmann::json call(const std::string& function,
                        const std::vector<nlohmann::json>& args) override;

private:
    void registerPush(const std::vector<nlohmann::json>& args);
    void signIn();
    void listLeaderboards();
    void submitScore(const std::vector<nlohmann::json>& args);
    void achievement(const std::string& function, const std::vector<nlohmann::json>& args);
    // Views need a signed-in player; otherwise the native side reports why nothing opened.
    void showView(const std::string& what);
    void nativeLog(const std::string& message);

    std::shared_ptr<Service> service_;
};
