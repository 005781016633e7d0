/*
 * Follows a high score from ZPGlobal to the game service of Android, iOS and desktop. Fakes
 * registered before the game instance is made play the native side, and the runtime's call log
 * shows which native functions were called with which arguments. On Android the score goes to the
 * first leaderboard listed, on iOS to the one named in the settings; with no leaderboard found, a
 * line is logged instead. The scenarios return JSON, so their runtime is gone before the
 * expectations are checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "common/ios/GameCenterManager.h"
#include "game/ZPGlobal.h"
#include "game/ZPSettings.h"
#include "support/FakeHalves.h"
#include "support/GlobalTestRuntime.h"
#include "support/OfflineBackend.h"

namespace {

using nlohmann::json;

// The calls to one extension, each as [function, args...].
json callsTo(platform::Runtime& runtime, const std::string& extensionId) {
    json calls = json::array();
    // Taking the log also empties it, so two calls in one run split it into phases. Calls to other
    // extensions are dropped along the way.
    for (const json& c : runtime.native().takeCallLog()) {
        if (c["extension"] != extensionId) continue;
        json call = json::array({c["function"]});
        for (const json& a : c["args"]) call.push_back(a);
        calls.push_back(call);
    }
    return calls;
}

// Starts an Android game with its Play services, then submits two high scores: one of the run
// and one given.
json androidHighscores(bool signedIn, const json& leaderboards) {
    // Declared before the runtime, so it is destroyed after it.
    OfflineBackend backend;
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Works, "Android Linux");
    platform::Runtime& runtime = t.runtime();
    // Has to come before getInstance, which already asks the service whether the player is signed
    // in.
    runtime.native().registerHalf(ZPGooglePlayServices::EXTENSION_ID, [signedIn, leaderboards] {
        return std::make_shared<FakePlayServices>(signedIn, leaderboards, json());
    });
    ZPGlobal& global = ZPGlobal::getInstance();
    json report;
    report["startUp"] = callsTo(runtime, ZPGooglePlayServices::EXTENSION_ID);
    // The call without an argument sends this value; the later call passes 50, which is used
    // instead of it.
    global.playerScore = 42;
    global.sendHighscoreToGameCenter();
    // Gives the leaderboard reply time to arrive, so that the second score can use the cached
    // list.
    runtime.advanceManual(20);
    global.sendHighscoreToGameCenter(50);
    runtime.advanceManual(20);
    report["highscores"] = callsTo(runtime, ZPGooglePlayServices::EXTENSION_ID);
    report["lines"] = t.lines();
    return report;
}

TEST(ZPGlobalHighscore, AndroidSendsToTheFirstLeaderboardAndThenUsesTheCachedList) {
    const json seen = [] {
        return androidHighscores(
            false, json::array({{{"leaderboard_id", "LB1"}}, {{"leaderboard_id", "LB2"}}}));
    }();
    EXPECT_EQ(seen["startUp"], json::parse(R"([["zpGamesIsSignedIn", null],
        ["zpGamesPromptUserToSignInOnStartup", true], ["zpGamesStart", null]])"));
    // The list is fetched once: 42 waits for it and goes to LB1, then 50 goes there directly. LB2
    // gets nothing. JSON numbers compare by value, so 42 and 42.0 are equal.
    EXPECT_EQ(seen["highscores"], json::parse(R"([["zpGamesGetAllLeaderboards", true],
        ["zpGamesSubmitScore", "LB1", 42.0], ["zpGamesShowLeaderboard", "LB1"],
        ["zpGamesSubmitScore", "LB1", 50.0], ["zpGamesShowLeaderboard", "LB1"]])"));
}

TEST(ZPGlobalHighscore, AndroidSignedInAtStartUpIsNotAskedToSignIn) {
    const json seen = androidHighscores(true, json::array());
    EXPECT_EQ(seen["startUp"], json::parse(R"([["zpGamesIsSignedIn", null]])"));
}

TEST(ZPGlobalHighscore, AndroidWithoutALeaderboardSubmitsNothing) {
    const json seen = androidHighscores(true, json::array());
    // An empty list is no cache: the second score asks the native side again.
    EXPECT_EQ(seen["highscores"], json::parse(R"([["zpGamesGetAllLeaderboards", true],
        ["zpGamesGetAllLeaderboards", true]])"));
    int refusals = 0;
    for (const json& line : seen["lines"]) {
        // The comparison adds 1 for a matching line; one is expected for each of the two scores.
        refusals += line == "Game service: Unable to send highscore, no leaderboard has been found";
    }
    EXPECT_EQ(refusals, 2);
}

TEST(ZPGlobalHighscore, DesktopWithoutPlayServicesLogsThatNoLeaderboardWasFound) {
    const json seen = [] {
        OfflineBackend backend;
        GlobalTestRuntime t(GlobalTestRuntime::Saving::Works, "Linux");
        ZPGlobal::getInstance().sendHighscoreToGameCenter(10);
        // Copies the lines out while the runtime still exists.
        return json(t.lines());
    }();
    EXPECT_EQ(seen.back(), "Game service: Unable to send highscore, no leaderboard has been found");
}

TEST(ZPGlobalHighscore, IosReportsTheRunsScoreOrTheOneGivenToTheConfiguredLeaderboard) {
    const json seen = [] {
        OfflineBackend backend;
        GlobalTestRuntime t(GlobalTestRuntime::Saving::Works, "iOS");
        platform::Runtime& runtime = t.runtime();
        runtime.native().registerHalf(GameCenterManager::Extension::ID,
                                      [] { return std::make_shared<FakeGameCenter>(); });
        ZPGlobal& global = ZPGlobal::getInstance();
        // Discards the calls made during start-up, so only those caused by the scores are looked
        // at.
        runtime.native().takeCallLog();
        global.playerScore = 17;
        global.sendHighscoreToGameCenter();
        global.sendHighscoreToGameCenter(99.0);
        json reports = json::array();
        for (const json& call : callsTo(runtime, GameCenterManager::Extension::ID)) {
            if (call[0] == GameCenterManager::Extension::REPORT_SCORE) reports.push_back(call);
        }
        return reports;
    }();
    const std::string board = ZPSettings::current().iosLeaderboardId;
    EXPECT_EQ(seen, json::array({{GameCenterManager::Extension::REPORT_SCORE, board, 17},
                                 {GameCenterManager::Extension::REPORT_SCORE, board, 99}}));
}

}  // namespace
