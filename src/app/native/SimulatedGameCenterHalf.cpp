/*
 * Answers the calls that GameCenterManager makes, with state held in a shared Service instead of a
 * real Game Center. call() picks the work by function name, and whatever needs a player first
 * checks the authenticated flag, which authenticate() sets. A refusal comes back at once as an
 * object with an "error" key; success returns null, and its outcome travels separately as a status
 * event. Because the Service is shared, a sign-in or score made through one instance is seen by
 * the others that hold the same Service.
 */
#include "app/native/SimulatedGameCenterHalf.h"

#include <limits>
#include <utility>

#include "common/ios/GameCenterManager.h"
#include "platform/app/Log.h"

using nlohmann::json;
using Ext = GameCenterManager::Extension;

namespace {

// GameCenterManager::request looks for this very "error" key, so under another key a refusal would
// pass for success.
json refused(const std::string& why) {
    return {{"error", why}};
}

const char* const NOT_AUTHENTICATED = "The local player is not authenticated.";

// The bound is tested before the element is read, so a missing argument counts the same as one of
// the wrong type.
bool isText(const std::vector<json>& args, std::size_t i) {
    return i < args.size() && args[i].is_string();
}

// Goes by the stored JSON type, not the value: 5 passes, while 5.0 is held as a float and does
// not.
bool isWholeNumber(const std::vector<json>& args, std::size_t i) {
    return i < args.size() && args[i].is_number_integer();
}

}  // namespace

SimulatedGameCenterHalf::SimulatedGameCenterHalf(std::shared_ptr<Service> service,
                                                 std::function<double()> unixTime)
    : service_(std::move(service)), unixTime_(std::move(unixTime)) {}

json SimulatedGameCenterHalf::call(const std::string& function, const std::vector<json>& args) {
    if (function == Ext::IS_SUPPORTED) return true;
    if (function == Ext::INIT) return nullptr;
    if (function == Ext::AUTHENTICATE) return authenticate();
    if (function == Ext::GET_LOCAL_PLAYER) {
        // Being signed out is no error here: the caller gets a JSON null in place of the player.
        return service_->authenticated ? service_->devicePlayer.toJson() : json();
    }
    if (function == Ext::REPORT_SCORE) return reportScore(args);
    if (function == Ext::LOAD_LOCAL_PLAYER_SCORE)
        return loadLeaderboard(args, Ext::LOCAL_SCORE_LOADED);
    if (function == Ext::LOAD_LEADERBOARD) return loadLeaderboard(args, Ext::LEADERBOARD_LOADED);
    if (function == Ext::SHOW_LEADERBOARD) {
        if (!isText(args, 0)) return refused("No leaderboard was named.");
        return showView("leaderboard '" + args[0].get<std::string>() + "'");
    }
    if (function == Ext::REPORT_ACHIEVEMENT) return reportAchievement(args);
    if (function == Ext::LOAD_ACHIEVEMENTS) {
        if (!service_->authenticated) return refused(NOT_AUTHENTICATED);
        json list = json::array();
        // The map is ordered by key, so the list comes out sorted by achievement id.
        for (const auto& [id, progress] : service_->achievements) {
            list.push_back({{"id", id}, {"percentComplete", progress}});
        }
        emitStatus(Ext::ACHIEVEMENTS_LOADED, list.dump());
        return nullptr;
    }
    if (function == Ext::LOAD_FRIENDS) {
        if (!service_->authenticated) return refused(NOT_AUTHENTICATED);
        // The simulated player has no friends on Game Center.
        emitStatus(Ext::FRIENDS_LOADED, json::array().dump());
        return nullptr;
    }
    if (function == Ext::SHOW_ACHIEVEMENTS) return showView("achievements");
    // An unknown function also gives null, which request() in GameCenterManager takes for an
    // accepted call.
    return nullptr;
}

json SimulatedGameCenterHalf::authenticate() {
    service_->authenticated = true;
    emitStatus(Ext::AUTHENTICATED, service_->devicePlayer.toJson().dump());
    return nullptr;
}

json SimulatedGameCenterHalf::reportScore(const std::vector<json>& args) {
    if (!service_->authenticated) return refused(NOT_AUTHENTICATED);
    if (!isText(args, 0) || !isWholeNumber(args, 1))
        return refused("A score needs a leaderboard and a value.");
    const std::string leaderboard = args[0].get<std::string>();
    // Read as 64 bits so that the range test sees the value before it is narrowed: 2147483648 is
    // refused here instead of turning negative in the cast below.
    const std::int64_t value = args[1].get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return refused("The score is out of range.");
    }
    GCScore score;
    score.leaderboardId = leaderboard;
    score.value = static_cast<std::int32_t>(value);
    score.formattedValue = std::to_string(value);
    score.date = unixTime_();
    score.player = {service_->devicePlayer.id, service_->devicePlayer.alias, false};
    score.rank = 1;
    auto best = service_->bestScores.find(leaderboard);
    // Only a strictly higher value replaces the stored one, so a tie keeps the earlier date. The
    // event below still carries the score just reported: after 500, a report of 300 leaves 500
    // stored and emits 300.
    if (best == service_->bestScores.end() || best->second.value < score.value) {
        service_->bestScores[leaderboard] = score;
    }
    emitStatus(Ext::SCORE_REPORTED, score.toJson().dump());
    return nullptr;
}

json SimulatedGameCenterHalf::loadLeaderboard(const std::vector<json>& args,
                                              const char* loadedCode) {
    if (!service_->authenticated) return refused(NOT_AUTHENTICATED);
    if (!isText(args, 0)) return refused("No leaderboard was named.");
    GCLeaderboard board;
    board.id = args[0].get<std::string>();
    board.title = board.id;
    // An absent or non-integer option keeps the record's own default; the length alone gets its
    // default, 25, from here.
    if (isWholeNumber(args, 1)) board.playerScope = args[1].get<int>();
    if (isWholeNumber(args, 2)) board.timeScope = args[2].get<int>();
    if (isWholeNumber(args, 3)) board.rangeStart = args[3].get<int>();
    board.rangeLength = isWholeNumber(args, 4) ? args[4].get<int>() : 25;
    auto best = service_->bestScores.find(board.id);
    if (best != service_->bestScores.end()) {
        // Given whatever range was asked for: with a rangeStart of 2 the scores list stays empty,
        // but the local player's score is still set.
        board.localPlayerScore = best->second;
        // The only player on this leaderboard is ranked first.
        if (board.rangeStart <= 1 && board.rangeLength > 0) board.scores.push_back(best->second);
        board.maxRange = 1;
    }
    emitStatus(loadedCode, board.toJson().dump());
    return nullptr;
}

json SimulatedGameCenterHalf::reportAchievement(const std::vector<json>& args) {
    if (!service_->authenticated) return refused(NOT_AUTHENTICATED);
    if (!isText(args, 0) || !isWholeNumber(args, 1)) {
        return refused("An achievement needs an identifier and a value.");
    }
    // Overwrites without comparing, so a lower progress replaces a higher one, unlike the best
    // scores.
    service_->achievements[args[0].get<std::string>()] = args[1].get<int>();
    // The level is the bare identifier, not JSON text as in the other events sent here.
    emitStatus(Ext::ACHIEVEMENT_REPORTED, args[0].get<std::string>());
    return nullptr;
}

json SimulatedGameCenterHalf::showView(const std::string& what) {
    if (!service_->authenticated) return refused(NOT_AUTHENTICATED);
    platform::log("Native Game Center: showing " + what);
    return nullptr;
}
