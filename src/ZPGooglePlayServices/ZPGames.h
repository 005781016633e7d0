#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/ExtensionContext.h"

class ZPGooglePlayServices;

// Google Play Games through the Play services extension: sign-in, leaderboards and
// achievements. The list of leaderboards is cached for the life of the process.
class ZPGames {
public:
    using SignInCallback = std::function<void(bool success, bool signedIn)>;
    // The list is a JSON array of entries, each with at least "leaderboard_id".
    using LeaderboardsCallback =
        std::function<void(bool success, const std::optional<nlohmann::json>& list)>;

    ZPGames(ZPGooglePlayServices& service, std::shared_ptr<platform::ExtensionContext> context);

    void zpShowAllLeaderboards();
    // The callback replaces the stored one and gets every later list reply too. With
    // useLastCachedList and a non-empty cache it is answered at once, without a native call.
    void zpGetAllLeaderboards(bool fullLoad = false, bool useLastCachedList = false,
                              LeaderboardsCallback callback = {});
    void zpShowLeaderboard(const std::string& id);
    void zpSubmitScore(const std::string& id, double score);
    void zpShowAchievement();
    void zpRevealAchievement(const std::string& id);
    void zpUnlockAchievement(const std::string& id);
    void zpIncrementAchievement(const std::string& id, std::int32_t numSteps);
    void zpStart();
    void zpPromptUserToSignInOnStartup(bool enable);
    void zpBeginUserInitiatedSignIn();
    // False unless the native side answers true.
    bool zpIsSignedIn();
    void zpSignOut();
    // Kept only where Play services are supported.
    void zpGameSignInCallback(SignInCallback gameSignCallback = {});

    // Acts on the sign-in and leaderboards-list codes; ignores the others.
    void onStatus(const std::string& code, const std::string& level);

    const std::optional<nlohmann::json>& lastCachedSessionLeaderboards() const {
        return _lastCachedSessionLeaderboards;
    }

private:
    void callWithNull(const std::string& function);
    void onLeaderboardsReply(const std::string& level);

    ZPGooglePlayServices& service_;
    std::shared_ptr<platform::ExtensionContext> context_;
    SignInCallback signInCallback_;
    LeaderboardsCallback leaderboardsCallback_;
    std::optional<nlohmann::json> _lastCachedSessionLeaderboards;
};
