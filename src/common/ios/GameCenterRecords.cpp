/*
 * Turns Game Center records into JSON and back. Three read helpers check that a member exists and
 * has the right kind before copying it, and each fromJson chains them with ||, so the first
 * failure ends the reading. Nested records go through their own fromJson, which makes refusal
 * spread upwards: a bad player refuses its score, and a bad score refuses its leaderboard. The
 * toJson side writes the same member names that fromJson looks up, so the two must change
 * together.
 */
#include "common/ios/GameCenterRecords.h"

using nlohmann::json;

namespace {

bool readText(const json& value, const char* key, std::string& out) {
    auto it = value.find(key);
    if (it == value.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Accepts integer and floating JSON numbers alike and converts to the type of out, so 12.7 read
// into an int gives 12. A number held in a string is refused.
template <class Number>
bool readNumber(const json& value, const char* key, Number& out) {
    auto it = value.find(key);
    if (it == value.end() || !it->is_number()) return false;
    out = it->get<Number>();
    return true;
}

// Takes only JSON true or false; 0 and 1 are numbers and are refused.
bool readFlag(const json& value, const char* key, bool& out) {
    auto it = value.find(key);
    if (it == value.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace

std::optional<GCLocalPlayer> GCLocalPlayer::fromJson(const json& value) {
    GCLocalPlayer player;
    if (!value.is_object() || !readText(value, "id", player.id) ||
        !readText(value, "alias", player.alias)) {
        return std::nullopt;
    }
    return player;
}

json GCLocalPlayer::toJson() const {
    return {{"id", id}, {"alias", alias}};
}

std::optional<GCPlayer> GCPlayer::fromJson(const json& value) {
    GCPlayer player;
    if (!value.is_object() || !readText(value, "id", player.id) ||
        !readText(value, "alias", player.alias) || !readFlag(value, "isFriend", player.isFriend)) {
        return std::nullopt;
    }
    return player;
}

json GCPlayer::toJson() const {
    return {{"id", id}, {"alias", alias}, {"isFriend", isFriend}};
}

std::optional<GCScore> GCScore::fromJson(const json& value) {
    GCScore score;
    if (!value.is_object() || !readText(value, "leaderboardId", score.leaderboardId) ||
        !readNumber(value, "value", score.value) ||
        !readText(value, "formattedValue", score.formattedValue) ||
        !readNumber(value, "date", score.date) || !readNumber(value, "rank", score.rank)) {
        return std::nullopt;
    }
    auto player = value.find("player");
    if (player == value.end()) return std::nullopt;
    // A player that is null or not an object is refused inside GCPlayer::fromJson, so only absence
    // needs the check above.
    std::optional<GCPlayer> who = GCPlayer::fromJson(*player);
    if (!who) return std::nullopt;
    score.player = *who;
    return score;
}

json GCScore::toJson() const {
    return {{"leaderboardId", leaderboardId},   {"value", value},
            {"formattedValue", formattedValue}, {"date", date},
            {"player", player.toJson()},        {"rank", rank}};
}

std::optional<GCLeaderboard> GCLeaderboard::fromJson(const json& value) {
    GCLeaderboard board;
    if (!value.is_object() || !readNumber(value, "timeScope", board.timeScope) ||
        !readNumber(value, "playerScope", board.playerScope) || !readText(value, "id", board.id) ||
        !readText(value, "title", board.title) ||
        !readNumber(value, "rangeStart", board.rangeStart) ||
        !readNumber(value, "rangeLength", board.rangeLength) ||
        !readNumber(value, "maxRange", board.maxRange)) {
        return std::nullopt;
    }
    auto scores = value.find("scores");
    if (scores == value.end() || !scores->is_array()) return std::nullopt;
    // One unreadable entry refuses the whole board instead of being skipped, so an accepted board
    // holds as many scores as the JSON, in the same order. An empty array is accepted.
    for (const json& entry : *scores) {
        std::optional<GCScore> score = GCScore::fromJson(entry);
        if (!score) return std::nullopt;
        board.scores.push_back(*score);
    }
    auto local = value.find("localPlayerScore");
    // Absent and null both mean that the player has no score here; a score that is present but
    // malformed refuses the board.
    if (local != value.end() && !local->is_null()) {
        board.localPlayerScore = GCScore::fromJson(*local);
        if (!board.localPlayerScore) return std::nullopt;
    }
    return board;
}

json GCLeaderboard::toJson() const {
    // Starts as an explicit array because a default json is null: a board without scores must be
    // written as [] for fromJson to accept it.
    json list = json::array();
    for (const GCScore& score : scores) list.push_back(score.toJson());
    return {{"timeScope", timeScope},
            {"playerScope", playerScope},
            {"id", id},
            {"title", title},
            {"rangeStart", rangeStart},
            {"rangeLength", rangeLength},
            {"scores", list},
            {"localPlayerScore", localPlayerScore ? localPlayerScore->toJson() : json()},
            {"maxRange", maxRange}};
}
