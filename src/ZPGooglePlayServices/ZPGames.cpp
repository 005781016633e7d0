/*
 * Passes sign-in, score, leaderboard and achievement requests to the native side as named calls on
 * the extension context, and turns the status events that come back into callbacks. zpIsSignedIn
 * reads its answer from the call itself, but the sign-in outcome and the leaderboards list come in
 * through onStatus. That method uses the callback stored earlier, so one has to be set before its
 * event arrives. A good leaderboards reply also refreshes the cached list.
 */
#include "ZPGooglePlayServices/ZPGames.h"

#include <utility>

#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "ZPGooglePlayServices/ZPGooglePlayServicesConstant.h"
#include "platform/app/Log.h"

using nlohmann::json;

ZPGames::ZPGames(ZPGooglePlayServices& service, std::shared_ptr<platform::ExtensionContext> context)
    : service_(service), context_(std::move(context)) {}

// For native functions that have nothing to pass: a JSON null stands in for the argument.
void ZPGames::callWithNull(const std::string& function) {
    context_->call(function, {nullptr});
}

void ZPGames::zpShowAllLeaderboards() {
    callWithNull("zpGamesShowAllLeaderboards");
}

void ZPGames::zpGetAllLeaderboards(bool fullLoad, bool useLastCachedList,
                                   LeaderboardsCallback callback) {
    leaderboardsCallback_ = std::move(callback);
    // An empty cached list counts as no cache, so the native side is asked again. When the cache
    // does answer, fullLoad has no effect.
    if (useLastCachedList && _lastCachedSessionLeaderboards &&
        !_lastCachedSessionLeaderboards->empty()) {
        if (leaderboardsCallback_) leaderboardsCallback_(true, _lastCachedSessionLeaderboards);
        return;
    }
    context_->call("zpGamesGetAllLeaderboards", {fullLoad});
}

void ZPGames::zpShowLeaderboard(const std::string& id) {
    context_->call("zpGamesShowLeaderboard", {id});
}

void ZPGames::zpSubmitScore(const std::string& id, double score) {
    context_->call("zpGamesSubmitScore", {id, score});
}

void ZPGames::zpShowAchievement() {
    callWithNull("zpGamesAchievementShow");
}

void ZPGames::zpRevealAchievement(const std::string& id) {
    context_->call("zpGamesAchievementReveal", {id});
}

void ZPGames::zpUnlockAchievement(const std::string& id) {
    context_->call("zpGamesAchievementUnlock", {id});
}

void ZPGames::zpIncrementAchievement(const std::string& id, std::int32_t numSteps) {
    context_->call("zpGamesAchievementIncrement", {id, numSteps});
}

void ZPGames::zpStart() {
    callWithNull("zpGamesStart");
}

void ZPGames::zpPromptUserToSignInOnStartup(bool enable) {
    context_->call("zpGamesPromptUserToSignInOnStartup", {enable});
}

void ZPGames::zpBeginUserInitiatedSignIn() {
    callWithNull("zpGamesBeginUserInitiatedSignIn");
}

bool ZPGames::zpIsSignedIn() {
    // The type is checked before the conversion, because get<bool> throws on a JSON value that is
    // not a boolean.
    json result = context_->call("zpGamesIsSignedIn", {nullptr});
    return result.is_boolean() && result.get<bool>();
}

void ZPGames::zpSignOut() {
    callWithNull("zpGamesSignOut");
}

void ZPGames::zpGameSignInCallback(SignInCallback gameSignCallback) {
    if (!service_.zpIsSupported()) return;
    signInCallback_ = std::move(gameSignCallback);
}

void ZPGames::onStatus(const std::string& code, const std::string& level) {
    if (code == ZPGooglePlayServicesConstant::ZP_MSG_GAME_SERVICE_SIGN_IN_SUCCESS ||
        code == ZPGooglePlayServicesConstant::ZP_MSG_GAME_SERVICE_SIGN_IN_FAILED) {
        if (!signInCallback_) return;
        // A copy: the callback may store a new one.
        SignInCallback callback = signInCallback_;
        // The second value is asked from the native side at this moment and not derived from the
        // code, so the two can differ.
        callback(code == ZPGooglePlayServicesConstant::ZP_MSG_GAME_SERVICE_SIGN_IN_SUCCESS,
                 zpIsSignedIn());
        return;
    }
    if (code == ZPGooglePlayServicesConstant::ZP_MSG_GAME_SERVICE_GET_ALL_LEADERBOARDS) {
        onLeaderboardsReply(level);
    }
}

void ZPGames::onLeaderboardsReply(const std::string& level) {
    if (!leaderboardsCallback_) return;
    // A copy here too: the callback may call zpGetAllLeaderboards, which overwrites the member
    // while the function is still running.
    LeaderboardsCallback callback = leaderboardsCallback_;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // fails the next check.
    json reply = json::parse(level, nullptr, false);
    if (!reply.is_object()) {
        // A reply that cannot be read counts as a failed one.
        platform::log("ZPGames: unreadable leaderboards reply: " + level);
        callback(false, std::nullopt);
        return;
    }
    auto result = reply.find("result");
    // Success has to be the number 1; a JSON true or the text "1" counts as a failure.
    const bool success = result != reply.end() && result->is_number() && *result == 1;
    auto list = reply.find("list");
    if (!success) {
        callback(false, std::nullopt);
        return;
    }
    if (list == reply.end() || !list->is_array()) {
        platform::log("ZPGames: leaderboards reply without a list: " + level);
        callback(false, std::nullopt);
        return;
    }
    // Only a successful reply with a list gets this far, so a failed one leaves the earlier cache
    // in place.
    _lastCachedSessionLeaderboards = *list;
    callback(true, _lastCachedSessionLeaderboards);
}
