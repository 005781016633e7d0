#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The records the Game Center extension hands over, in the JSON form they cross the native
// bridge in. Reading gives none for a value that lacks a member or has one of the wrong kind.

struct GCLocalPlayer {
    std::string id;
    std::string alias;

    static std::optional<GCLocalPlayer> fromJson(const nlohmann::json& value);
    nlohmann::json toJson() const;
};

struct GCPlayer {
    std::string id;
    std::string alias;
    bool isFriend = false;

    static std::optional<GCPlayer> fromJson(const nlohmann::json& value);
    nlohmann::json toJson() const;
};

struct GCScore {
    std::string leaderboardId;
    std::int32_t value = 0;
    std::string formattedValue;
    double date = 0;  // Unix seconds
    GCPlayer player;
    int rank = 0;

    static std::optional<GCScore> fromJson(const nlohmann::json& value);
    nlohmann::json toJson() const;
};

struct GCLeaderboard {
    static constexpr int PLAYER_SCOPE_GLOBAL = 0;
    static constexpr int PLAYER_SCOPE_FRIENDS = 1;
    static constexpr int TIME_SCOPE_TODAY = 0;
    static constexpr int TIME_SCOPE_WEEK = 1;
    static constexpr int TIME_SCOPE_ALL_TIME = 2;

    int timeScope = TIME_SCOPE_ALL_TIME;
    int playerScope = PLAYER_SCOPE_GLOBAL;
    std::string id;
    std::string title;
    int rangeStart = 1;
    int rangeLength = 0;
    std::vector<GCScore> scores;
    std::optional<GCScore> localPlayerScore;
    int maxRange = 0;

    static std::optional<GCLeaderboard> fromJson(const nlohmann::json& value);
    nlohmann::json toJson() const;
};
