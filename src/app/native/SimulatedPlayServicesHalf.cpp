/*
 * Plays the native side of the game services and of push registration, with the state in a Service
 * that several instances can share. call() compares the function name with fixed texts and hands
 * over to a method; the sign-in query alone returns a value, and the rest return null and answer,
 * if at all, through status events. The signedIn flag gates leaderboards, scores, achievements and
 * views. Accepted actions are written to the platform log, while most refusals go back to the game
 * as log messages through nativeLog().
 */
#include "app/native/SimulatedPlayServicesHalf.h"

#include "ZPGooglePlayServices/ZPGooglePlayServicesConstant.h"
#include "platform/app/Log.h"

using nlohmann::json;
using Codes = ZPGooglePlayServicesConstant;

namespace {

bool isText(const std::vector<json>& args, std::size_t i) {
    return i < args.size() && args[i].is_string();
}

}  // namespace

json SimulatedPlayServicesHalf::call(const std::string& function, const std::vector<json>& args) {
    if (function == "zpPushTokenRegister") {
        registerPush(args);
    } else if (function == "zpGamesIsSignedIn") {
        return service_->signedIn;
    } else if (function == "zpGamesPromptUserToSignInOnStartup") {
        // Anything but a boolean true turns the prompt off, a missing argument included.
        service_->promptOnStart = !args.empty() && args[0].is_boolean() && args[0].get<bool>();
    } else if (function == "zpGamesStart") {
        // Without the prompt a player who is not signed in stays so.
        if (service_->signedIn || service_->promptOnStart) {
            signIn();
        } else {
            emitStatus(Codes::ZP_MSG_GAME_SERVICE_SIGN_IN_FAILED, "");
        }
    } else if (function == "zpGamesBeginUserInitiatedSignIn") {
        signIn();
    } else if (function == "zpGamesSignOut") {
        // No status event is sent, and promptOnStart keeps its value, so a later zpGamesStart can
        // sign the player in again.
        service_->signedIn = false;
    } else if (function == "zpGamesGetAllLeaderboards") {
        listLeaderboards();
    } else if (function == "zpGamesSubmitScore") {
        submitScore(args);
    } else if (function == "zpGamesShowLeaderboard") {
        if (isText(args, 0)) showView("leaderboard '" + args[0].get<std::string>() + "'");
    } else if (function == "zpGamesShowAllLeaderboards") {
        showView("all leaderboards");
    } else if (function == "zpGamesAchievementShow") {
        showView("achievements");
    } else if (function == "zpGamesAchievementReveal" || function == "zpGamesAchievementUnlock" ||
               function == "zpGamesAchievementIncrement") {
        achievement(function, args);
    }
    return nullptr;
}

// Reaches the game as a status event, unlike platform::log, which records the accepted actions.
void SimulatedPlayServicesHalf::nativeLog(const std::string& message) {
    emitStatus(Codes::ZP_MSG_SIMPLE_LOG, message);
}

void SimulatedPlayServicesHalf::registerPush(const std::vector<json>& args) {
    if (!isText(args, 0) || args[0].get<std::string>().empty()) {
        // No sender to register with: no token, error code 1.
        emitStatus(Codes::ZP_MSG_PUSH_REGISTRATION_COMPLETED,
                   json::array({nullptr, 1, false}).dump());
        return;
    }
    // Read before the flag is set, so the first successful registration reports false and later
    // ones true: with a token T the levels are [T,0,false] and then [T,0,true].
    const bool fromPreferences = service_->tokenIssued;
    service_->tokenIssued = true;
    emitStatus(Codes::ZP_MSG_PUSH_REGISTRATION_COMPLETED,
               json::array({service_->pushToken, 0, fromPreferences}).dump());
}

void SimulatedPlayServicesHalf::signIn() {
    service_->signedIn = true;
    emitStatus(Codes::ZP_MSG_GAME_SERVICE_SIGN_IN_SUCCESS, "");
}

void SimulatedPlayServicesHalf::listLeaderboards() {
    if (!service_->signedIn) {
        // This answer has no "list" key, so a reader has to check "result" before it looks for the
        // entries.
        emitStatus(Codes::ZP_MSG_GAME_SERVICE_GET_ALL_LEADERBOARDS, json{{"result", 0}}.dump());
        return;
    }
    json entry = {{"leaderboard_id", service_->leaderboardId},
                  {"display_name", service_->leaderboardName}};
    // json::array keeps the list an array although it holds a single entry.
    emitStatus(Codes::ZP_MSG_GAME_SERVICE_GET_ALL_LEADERBOARDS,
               json{{"result", 1}, {"list", json::array({entry})}}.dump());
}

void SimulatedPlayServicesHalf::submitScore(const std::vector<json>& args) {
    if (!service_->signedIn) {
        nativeLog("Cannot submit the score: the player is not signed in");
        return;
    }
    // The size is tested before args[1] is read. Any JSON number will do, fractions too, because
    // the score is only printed; the Service keeps no scores.
    if (!isText(args, 0) || args.size() < 2 || !args[1].is_number()) {
        nativeLog("Cannot submit the score: a leaderboard id and a score are needed");
        return;
    }
    const std::string id = args[0].get<std::string>();
    if (id != service_->leaderboardId) {
        nativeLog("Cannot submit the score: no leaderboard '" + id + "'");
        return;
    }
    platform::log("Native Play Games: score " + args[1].dump() + " submitted to '" + id + "'");
}

void SimulatedPlayServicesHalf::achievement(const std::string& function,
                                            const std::vector<json>& args) {
    if (!service_->signedIn) {
        nativeLog("Cannot change the achievement: the player is not signed in");
        return;
    }
    // A missing identifier is dropped without a message, unlike the sign-in failure above.
    if (!isText(args, 0)) return;
    std::string line = "Native Play Games: " + function + " '" + args[0].get<std::string>() + "'";
    // dump() writes the value as JSON, so a text would appear in quotes. An increment of 'a1' by 3
    // is logged as "Native Play Games: zpGamesAchievementIncrement 'a1' 3".
    if (args.size() > 1) line += " " + args[1].dump();
    platform::log(line);
}

void SimulatedPlayServicesHalf::showView(const std::string& what) {
    if (!service_->signedIn) {
        nativeLog("Cannot show " + what + ": the player is not signed in");
        return;
    }
    platform::log("Native Play Games: showing " + what);
}
