#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/ios/GameCenterRecords.h"
#include "platform/native/NativeHalf.h"

// Game Center of the simulated iPhone: the device's player signs in at once, the best score
// reported to each leaderboard is kept, and the views asked for are logged.
class SimulatedGameCenterHalf : public platform::NativeHalf {
public:
    // One Game Center for all the contexts of a run.
    struct Service {
        GCLocalPlayer devicePlayer;
        bool authenticated = false;
        std::map<std::string, GCScore> bestScores;  // by leaderboard
        std::map<std::string, int> achievements;    // progress by achievement
    };

    SimulatedGameCenterHalf(std::shared_ptr<Service> service, std::function<double()> unixTime);

    nlohmann::json call(const std::string& function,
                        const std::vector<nlohmann::json>& args) override;

private:
    nlohmann::json authenticate();
    nlohmann::json reportScore(const std::vector<nlohmann::json>& args);
    // The leaderboard record with the local player's score, for either load.
    nlohmann::json loadLeaderboard(const std::vector<nlohmann::json>& args, const char* loadedCode);
    nlohmann::json reportAchievement(const std::vector<nlohmann::json>& args);
    nlohmann::json showView(const std::string& what);

    std::shared_ptr<Service> service_;
    std::function<double()> unixTime_;
};
