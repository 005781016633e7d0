/*
 * Connects the game to the native Game Center extension. A request goes out through request(),
 * which reports an immediate refusal, while the real outcome arrives later as a status event that
 * onStatus() hands to the handler attached for its code. Operations with an outcome therefore
 * follow one pattern: attach a success and a failure handler, send the request, and detach both
 * once it is refused or settled. Most successes are passed on as events of the manager itself.
 * Construction starts the sign-in, and a successful sign-in starts the two score loads.
 */
#include "common/ios/GameCenterManager.h"

#include <utility>

#include "common/MyConstants.h"
#include "common/MyEventBroadcuster.h"
#include "game/GameSession.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Log.h"
#include "platform/native/ExtensionContext.h"
#include "platform/native/NativeRegistry.h"

using nlohmann::json;
using Ext = GameCenterManager::Extension;

// The arguments count only for the call that creates the session's manager; later calls return the
// existing one unchanged.
GameCenterManager& GameCenterManager::instance(const std::string& leaderboard_name,
                                               bool showLeaderboardWhenScoreUpdate) {
    auto& manager = GameSession::current().gameCenter;
    if (!manager) {
        manager.reset(new GameCenterManager(platform::current::native(),
                                            MyEventBroadcuster::instance(), leaderboard_name,
                                            showLeaderboardWhenScoreUpdate));
    }
    return *manager;
}

GameCenterManager::GameCenterManager(platform::NativeRegistry& registry,
                                     platform::EventDispatcher& broadcaster,
                                     const std::string& leaderboard_name,
                                     bool showLeaderboardWhenScoreUpdate)
    : LEADERBOARD_NAME(leaderboard_name), context_(registry.createContext(Ext::ID)) {
    // Listens before the first call goes out, so that no status event sent in answer is missed.
    if (context_) {
        statusListener_ = context_->addTypedListener<platform::StatusEvent>(
            platform::StatusEvent::STATUS, [this](platform::StatusEvent& e) { onStatus(e); });
    }
    // A missing context yields null, which fails the boolean test below just as a native false
    // does.
    json supported = context_ ? context_->call(Ext::IS_SUPPORTED) : json();
    if (!supported.is_boolean() || !supported.get<bool>()) {
        platform::log("GameCenter seems not supported");
        // Leaving here skips the initialisation, the sign-in and the icon listener, but the
        // manager still exists and its methods can be called.
        return;
    }
    SHOW_LEADERBOARD_AFTER_SCORE_UPLOADED = showLeaderboardWhenScoreUpdate;
    request(Ext::INIT);
    authenticate();
    iconClickedListener_ = broadcaster.addEventListener(
        MyConstants::GC_ICON_CLICKED, [this](platform::Event&) { showLeaderboard(); });
}

// Returns the error text when the call was refused and none when it was accepted, so a result that
// tests true means failure. None says nothing yet about the outcome, which comes as a status
// event.
std::optional<std::string> GameCenterManager::request(const std::string& function,
                                                      const std::vector<json>& args) {
    if (!context_) return "Game Center is not available on this device";
    json result = context_->call(function, args);
    if (result.is_object() && result.contains("error")) {
        const json& error = result["error"];
        // An error that is not a text is returned as its JSON form, so it is not lost.
        return error.is_string() ? error.get<std::string>() : error.dump();
    }
    return std::nullopt;
}

// Registers both ends of one operation. Only one of the two codes is expected to arrive, so
// whichever handler runs has to detach the pair, or the other would stay behind.
void GameCenterManager::attach(const char* successCode, OutcomeHandler onSuccess,
                               const char* failureCode, OutcomeHandler onFailure) {
    outcomeHandlers_.emplace(successCode, std::move(onSuccess));
    outcomeHandlers_.emplace(failureCode, std::move(onFailure));
}

void GameCenterManager::detach(const char* successCode, const char* failureCode) {
    outcomeHandlers_.erase(successCode);
    outcomeHandlers_.erase(failureCode);
}

void GameCenterManager::onStatus(const platform::StatusEvent& event) {
    auto it = outcomeHandlers_.find(event.code());
    // Codes nobody waits for are ignored, among them those of an operation already detached.
    if (it == outcomeHandlers_.end()) return;
    // A copy: the handler detaches itself.
    OutcomeHandler handler = it->second;
    // detach() erases the map entry, which would destroy the stored function in the middle of its
    // own call.
    handler(event.level());
}

void GameCenterManager::dispatch(const char* eventName) {
    platform::Event event(eventName);
    dispatchEvent(event);
}

void GameCenterManager::authenticate() {
    platform::log("GameCenter authenticating local user..");
    // Attached before the request is made, so an outcome reported during the call already finds
    // its handler. The other operations keep this order too.
    attach(
        Ext::AUTHENTICATED,
        [this](const std::string& level) {
            detach(Ext::AUTHENTICATED, Ext::NOT_AUTHENTICATED);
            // With exceptions turned off, malformed text yields a discarded JSON value instead of
            // throwing out of the event handler.
            std::optional<GCLocalPlayer> player =
                GCLocalPlayer::fromJson(json::parse(level, nullptr, false));
            platform::log("GameCenter authenticated successfully with user \"" +
                          (player ? player->alias : std::string()) + "\"");
            // Sent before either load is requested, so a listener cannot count on the score or the
            // leaderboard of this sign-in being there yet.
            dispatch(USER_AUTHENTICATED_SUCCESSFULLY);
            loadLocalPlayerScore();
            loadLeaderboard();
        },
        Ext::NOT_AUTHENTICATED,
        [this](const std::string&) {
            platform::log("GameCenter authentication failed...");
            detach(Ext::AUTHENTICATED, Ext::NOT_AUTHENTICATED);
        });
    // A refused request is treated as finished, so its handlers are taken off here instead of
    // waiting for an event.
    if (request(Ext::AUTHENTICATE)) {
        platform::log("GameCenter user authentication failed..");
        detach(Ext::AUTHENTICATED, Ext::NOT_AUTHENTICATED);
    }
}

void GameCenterManager::loadLocalPlayerScore() {
    attach(
        Ext::LOCAL_SCORE_LOADED,
        [this](const std::string& level) {
            detach(Ext::LOCAL_SCORE_LOADED, Ext::LOCAL_SCORE_FAILED);
            std::optional<GCLeaderboard> board =
                GCLeaderboard::fromJson(json::parse(level, nullptr, false));
            // A board without a score leaves the earlier value in place, yet the event below is
            // sent all the same; listeners have to check whether LOCAL_PLAYER_SCORE is set.
            if (board && board->localPlayerScore) LOCAL_PLAYER_SCORE = board->localPlayerScore;
            dispatch(LOCAL_PLAYERS_SCORE_LOADED_SUCCESSFULLY);
        },
        Ext::LOCAL_SCORE_FAILED,
        [this](const std::string&) { detach(Ext::LOCAL_SCORE_LOADED, Ext::LOCAL_SCORE_FAILED); });
    if (request(Ext::LOAD_LOCAL_PLAYER_SCORE, {LEADERBOARD_NAME, GCLeaderboard::PLAYER_SCOPE_GLOBAL,
                                               GCLeaderboard::TIME_SCOPE_ALL_TIME})) {
        detach(Ext::LOCAL_SCORE_LOADED, Ext::LOCAL_SCORE_FAILED);
    }
}

// Stores the result in FULL_LEADERBOARD and logs the player's line, but dispatches no event,
// unlike the load of the local score.
void GameCenterManager::loadLeaderboard() {
    attach(
        Ext::LEADERBOARD_LOADED,
        [this](const std::string& level) {
            detach(Ext::LEADERBOARD_LOADED, Ext::LEADERBOARD_FAILED);
            std::optional<GCLeaderboard> board =
                GCLeaderboard::fromJson(json::parse(level, nullptr, false));
            if (!board) return;
            FULL_LEADERBOARD = board;
            if (!board->localPlayerScore) return;
            const GCScore& mine = *board->localPlayerScore;
            platform::log("GameCenter Users Score");
            platform::log("Player: " + mine.player.alias);
            platform::log("Score: " + mine.formattedValue);
            platform::log("Rank: " + std::to_string(mine.rank));
        },
        Ext::LEADERBOARD_FAILED,
        [this](const std::string&) { detach(Ext::LEADERBOARD_LOADED, Ext::LEADERBOARD_FAILED); });
    // The last two values are the first rank and the number of entries wanted, as the simulated
    // half reads them: ranks 1 to 25.
    if (request(Ext::LOAD_LEADERBOARD, {LEADERBOARD_NAME, GCLeaderboard::PLAYER_SCOPE_GLOBAL,
                                        GCLeaderboard::TIME_SCOPE_ALL_TIME, 1, 25})) {
        detach(Ext::LEADERBOARD_LOADED, Ext::LEADERBOARD_FAILED);
    }
}

void GameCenterManager::submitScore(std::int32_t score) {
    attach(
        Ext::SCORE_REPORTED,
        [this](const std::string&) {
            platform::log("GameCenter score reported successfully..");
            detach(Ext::SCORE_REPORTED, Ext::SCORE_FAILED);
            dispatch(SCORE_UPDATED_SUCCESSFULLY);
        },
        Ext::SCORE_FAILED,
        [this](const std::string&) { detach(Ext::SCORE_REPORTED, Ext::SCORE_FAILED); });
    // The one operation that logs the native error text itself. Returning here also keeps the
    // leaderboard from opening after a refused score.
    if (std::optional<std::string> error = request(Ext::REPORT_SCORE, {LEADERBOARD_NAME, score})) {
        platform::log(*error);
        detach(Ext::SCORE_REPORTED, Ext::SCORE_FAILED);
        return;
    }
    // The view opens while the report is still on its way.
    if (SHOW_LEADERBOARD_AFTER_SCORE_UPLOADED) showLeaderboard();
}

void GameCenterManager::showLeaderboard(const std::string& leaderboardName) {
    platform::log("GameCenter showing leaderboard...");
    // An empty name stands for the leaderboard the manager was created with.
    const std::string& id = leaderboardName.empty() ? LEADERBOARD_NAME : leaderboardName;
    if (request(Ext::SHOW_LEADERBOARD, {id, nullptr})) {
        platform::log("GameCenter cant show leaderboard");
    }
}

void GameCenterManager::submitAchievement(const std::string& achievementName, std::int32_t val) {
    attach(
        Ext::ACHIEVEMENT_REPORTED,
        [this](const std::string&) {
            detach(Ext::ACHIEVEMENT_REPORTED, Ext::ACHIEVEMENT_FAILED);
            dispatch(ACHIEVEMENT_REPORTED_SUCCESSFULLY);
        },
        Ext::ACHIEVEMENT_FAILED,
        [this](const std::string&) { detach(Ext::ACHIEVEMENT_REPORTED, Ext::ACHIEVEMENT_FAILED); });
    // The simulated half reads only the first two of these arguments.
    if (request(Ext::REPORT_ACHIEVEMENT, {achievementName, val, true})) {
        platform::log("GameCenter achivement report failed.");
        detach(Ext::ACHIEVEMENT_REPORTED, Ext::ACHIEVEMENT_FAILED);
    }
}

// The loaded list itself is not kept: the handler ignores the level, and listeners learn only that
// the load succeeded.
void GameCenterManager::loadAchievements() {
    attach(
        Ext::ACHIEVEMENTS_LOADED,
        [this](const std::string&) {
            detach(Ext::ACHIEVEMENTS_LOADED, Ext::ACHIEVEMENTS_FAILED);
            dispatch(ACHIEVEMENTS_LOADED_SUCCESSFULLY);
        },
        Ext::ACHIEVEMENTS_FAILED,
        [this](const std::string&) { detach(Ext::ACHIEVEMENTS_LOADED, Ext::ACHIEVEMENTS_FAILED); });
    if (request(Ext::LOAD_ACHIEVEMENTS)) detach(Ext::ACHIEVEMENTS_LOADED, Ext::ACHIEVEMENTS_FAILED);
}

// As with the achievements, only the success is announced and the friends in the level are
// dropped.
void GameCenterManager::loadFriends() {
    attach(
        Ext::FRIENDS_LOADED,
        [this](const std::string&) {
            detach(Ext::FRIENDS_LOADED, Ext::FRIENDS_FAILED);
            dispatch(FRIENDLIST_LOADED_SUCCESSFULLY);
        },
        Ext::FRIENDS_FAILED,
        [this](const std::string&) { detach(Ext::FRIENDS_LOADED, Ext::FRIENDS_FAILED); });
    if (request(Ext::LOAD_FRIENDS)) detach(Ext::FRIENDS_LOADED, Ext::FRIENDS_FAILED);
}

// No handlers are attached, since only an immediate refusal matters here.
void GameCenterManager::showAchievements() {
    if (request(Ext::SHOW_ACHIEVEMENTS)) platform::log("GameCenter cant show achievements");
}

// Asks the native side anew each time and keeps no copy, so the answer follows the current sign-in
// state. The simulated half returns null until the player has signed in.
std::optional<GCLocalPlayer> GameCenterManager::getLocalPlayer() {
    if (!context_) return std::nullopt;
    return GCLocalPlayer::fromJson(context_->call(Ext::GET_LOCAL_PLAYER));
}
