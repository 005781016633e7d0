/*
 * Connects the game to Game Center on iOS and to the Play games manager elsewhere. Start-up
 * readies the service; sending a score later fetches the manager again and copes with its absence.
 */
#include "ZPGooglePlayServices/ZPGames.h"
#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "common/ios/GameCenterManager.h"
#include "game/ZPGlobal.h"
#include "game/ZPSettings.h"
#include "platform/app/Log.h"

void ZPGlobal::startLeaderboardService() {
    if (isIos()) {
        GameCenterManager::instance(ZPSettings::current().iosLeaderboardId);
        return;
    }
    // Without the Play services half there is no games manager and no sign-in to start.
    ZPGames* games = ZPGooglePlayServices::getInstance().gameManager;
    if (!games || games->zpIsSignedIn()) return;
    games->zpPromptUserToSignInOnStartup(true);
    games->zpStart();
}

void ZPGlobal::sendHighscoreToGameCenter(double score) {
    // Any negative score selects the run's own: with playerScore at 250, the default of -1 sends
    // 250, while an explicit 0 is sent as 0.
    const double value = score < 0 ? playerScore : score;
    if (isIos()) {
        // The cast drops the fraction, so 99.9 is submitted as 99. The other platform gets the
        // double unchanged.
        GameCenterManager::instance(ZPSettings::current().iosLeaderboardId)
            .submitScore(static_cast<int>(value));
        return;
    }
    ZPGames* games = ZPGooglePlayServices::getInstance().gameManager;
    if (!games) {
        platform::log("Game service: Unable to send highscore, no leaderboard has been found");
        return;
    }
    // The value is captured by copy, so a new run that changes playerScore before the list arrives
    // does not alter what is sent. The score goes to the first leaderboard listed.
    games->zpGetAllLeaderboards(
        true, true, [games, value](bool success, const std::optional<nlohmann::json>& list) {
            if (!success || !list || !list->is_array() || list->empty()) {
                platform::log(
                    "Game service: Unable to send highscore, no leaderboard has been found");
                return;
            }
            const nlohmann::json& first = (*list)[0];
            const std::string id = first.is_object() ? first.value("leaderboard_id", "") : "";
            games->zpSubmitScore(id, value);
            games->zpShowLeaderboard(id);
        });
}
