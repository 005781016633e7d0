#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/ios/GameCenterRecords.h"
#include "platform/events/EventDispatcher.h"
#include "platform/native/NativeRegistry.h"
#include "platform/native/StatusEvent.h"

// The iOS leaderboard: authenticates the local player at start-up, submits scores to the
// configured leaderboard and opens the standard views, through the platform's Game Center
// extension. Outcomes arrive later as events of the manager.
class GameCenterManager : public platform::EventDispatcher {
public:
    static constexpr const char* USER_AUTHENTICATED_SUCCESSFULLY =
        "USER_AUTHENTICATED_SUCCESSFULLY";
    static constexpr const char* LOCAL_PLAYERS_SCORE_LOADED_SUCCESSFULLY =
        "LOCAL_PLAYERS_SCORE_LOADED_SUCCESSFULLY";
    static constexpr const char* SCORE_UPDATED_SUCCESSFULLY = "SCORE_UPDATED_SUCCESSFULLY";
    static constexpr const char* ACHIEVEMENT_REPORTED_SUCCESSFULLY =
        "ACHIEVEMENT_REPORTED_SUCCESSFULLY";
    static constexpr const char* ACHIEVEMENTS_LOADED_SUCCESSFULLY =
        "ACHIEVEMENTS_LOADED_SUCCESSFULLY";
    static constexpr const char* FRIENDLIST_LOADED_SUCCESSFULLY = "FRIENDLIST_LOADED_SUCCESSFULLY";

    // The platform's Game Center extension. A request it refuses answers {"error": text}; the
    // outcome of an accepted one arrives as a status event whose level is the record as JSON.
    struct Extension {
        static constexpr const char* ID = "platform.GameCenter";
        static constexpr const char* IS_SUPPORTED = "isSupported";
        static constexpr const char* INIT = "init";
        static constexpr const char* AUTHENTICATE = "authenticateLocalPlayer";
        static constexpr const char* GET_LOCAL_PLAYER = "getLocalPlayer";
        // (leaderboard id, player scope, time scope)
        static constexpr const char* LOAD_LOCAL_PLAYER_SCORE = "loadLocalPlayerScore";
        // (leaderboard id, player scope, time scope, range start, range length)
        static constexpr const char* LOAD_LEADERBOARD = "loadLeaderboard";
        // (leaderboard id, value)
        static constexpr const char* REPORT_SCORE = "reportScore";
        // (leaderboard id, time scope or null)
        static constexpr const char* SHOW_LEADERBOARD = "showStandardLeaderboard";
        // (achievement id, value, show completion banner)
        static constexpr const char* REPORT_ACHIEVEMENT = "reportAchievement";
        static constexpr const char* LOAD_ACHIEVEMENTS = "loadAchievements";
        static constexpr const char* LOAD_FRIENDS = "loadFriends";
        static constexpr const char* SHOW_ACHIEVEMENTS = "showStandardAchievements";

        static constexpr const char* AUTHENTICATED = "GC_AUTHENTICATED";  // local player
        static constexpr const char* NOT_AUTHENTICATED = "GC_NOT_AUTHENTICATED";
        static constexpr const char* LOCAL_SCORE_LOADED = "GC_LOCAL_SCORE_LOADED";  // leaderboard
        static constexpr const char* LOCAL_SCORE_FAILED = "GC_LOCAL_SCORE_FAILED";
        static constexpr const char* LEADERBOARD_LOADED = "GC_LEADERBOARD_LOADED";  // leaderboard
        static constexpr const char* LEADERBOARD_FAILED = "GC_LEADERBOARD_FAILED";
        static constexpr const char* SCORE_REPORTED = "GC_SCORE_REPORTED";
        static constexpr const char* SCORE_FAILED = "GC_SCORE_FAILED";
        static constexpr const char* ACHIEVEMENT_REPORTED = "GC_ACHIEVEMENT_REPORTED";
        static constexpr const char* ACHIEVEMENT_FAILED = "GC_ACHIEVEMENT_FAILED";
        static constexpr const char* ACHIEVEMENTS_LOADED = "GC_ACHIEVEMENTS_LOADED";
        static constexpr const char* ACHIEVEMENTS_FAILED = "GC_ACHIEVEMENTS_FAILED";
        static constexpr const char* FRIENDS_LOADED = "GC_FRIENDS_LOADED";
        static constexpr const char* FRIENDS_FAILED = "GC_FRIENDS_FAILED";
    };

    // The first call creates the manager on the current runtime; later calls return it and
    // ignore their arguments.
    static GameCenterManager& instance(const std::string& leaderboard_name = "",
                                       bool showLeaderboardWhenScoreUpdate = true);

    // Listens for "GC_ICON_CLICKED" on the broadcaster when Game Center is supported.
    GameCenterManager(platform::NativeRegistry& registry, platform::EventDispatcher& broadcaster,
                      const std::string& leaderboard_name, bool showLeaderboardWhenScoreUpdate);
    GameCenterManager(const GameCenterManager&) = delete;
    GameCenterManager& operator=(const GameCenterManager&) = delete;

    void submitScore(std::int32_t score);
    // An empty name opens the configured leaderboard.
    void showLeaderboard(const std::string& leaderboardName = "");
    void submitAchievement(const std::string& achievementName, std::int32_t val);
    void loadAchievements();
    void loadFriends();
    void showAchievements();
    // None when the extension has no authenticated player to give.
    std::optional<GCLocalPlayer> getLocalPlayer();
    const std::optional<GCScore>& getLocalPlayerScore() const { return LOCAL_PLAYER_SCORE; }

    std::string LEADERBOARD_NAME;
    std::optional<GCScore> LOCAL_PLAYER_SCORE;
    std::optional<GCLeaderboard> FULL_LEADERBOARD;
    bool SHOW_LEADERBOARD_AFTER_SCORE_UPLOADED = false;

private:
    using OutcomeHandler = std::function<void(const std::string& level)>;

    void authenticate();
    void loadLocalPlayerScore();
    void loadLeaderboard();
    // The error text when the extension refuses the request (or there is none to ask).
    std::optional<std::string> request(const std::string& function,
                                       const std::vector<nlohmann::json>& args = {});
    // Each outcome has at most one handler, so a repeated request is answered once.
    void attach(const char* successCode, OutcomeHandler onSuccess, const char* failureCode,
                OutcomeHandler onFailure);
    void detach(const char* successCode, const char* failureCode);
    void onStatus(const platform::StatusEvent& event);
    void dispatch(const char* eventName);

    std::shared_ptr<platform::ExtensionContext> context_;
    std::map<std::string, OutcomeHandler> outcomeHandlers_;
    platform::Subscription statusListener_;
    platform::Subscription iconClickedListener_;
};
