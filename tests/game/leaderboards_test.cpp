#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/MyConstants.h"
#include "common/ios/GameCenterManager.h"
#include "game/GameSession.h"
#include "platform/app/Runtime.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedNativeHalf.h"

namespace {

using nlohmann::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Ext = GameCenterManager::Extension;

constexpr const char* LEADERBOARD = "zp_scores";

// The formatted text differs from the bare number, 4200 against "4200 pts", so a test can tell
// which of the two was logged.
GCScore scoreOf(int value, int rank) {
    GCScore score;
    score.leaderboardId = LEADERBOARD;
    score.value = value;
    score.formattedValue = std::to_string(value) + " pts";
    score.date = 1700000000;
    score.player = {"G:1", "Whiskers", false};
    score.rank = rank;
    return score;
}

// Gives the board as JSON text, the form in which the extension's events carry it. Without a
// score, the list and the local player's entry both stay empty, as for a player who has never
// scored.
std::string leaderboardWith(const std::optional<GCScore>& mine) {
    GCLeaderboard board;
    board.id = LEADERBOARD;
    board.title = "High scores";
    board.rangeLength = 25;
    if (mine) {
        board.scores.push_back(*mine);
        board.localPlayerScore = mine;
        board.maxRange = 1;
    }
    return board.toJson().dump();
}

// A Game Center half that says what the test sets: supported or not, and an error for the
// functions named in `refuse`.
class GameCenterTest : public ::testing::Test {
protected:
    GameCenterTest() : half(registerScriptedHalf(registry, Ext::ID)) {
        // Reads `supported` and `refuse` at the moment of each call, so a test can change them
        // between two requests. The support question is answered first and cannot be refused.
        half->answer = [this](const std::string& function, const std::vector<json>&) -> json {
            if (function == Ext::IS_SUPPORTED) return supported;
            if (refuse.contains(function)) return {{"error", function + " refused"}};
            return nullptr;
        };
    }

    // The manager asks for support and starts authentication while it is being constructed, so set
    // `supported` and `refuse` before calling this. The listeners are added afterwards and note
    // only the events dispatched from then on, in order.
    std::unique_ptr<GameCenterManager> create(bool showAfterScore = true) {
        auto manager =
            std::make_unique<GameCenterManager>(registry, broadcaster, LEADERBOARD, showAfterScore);
        for (const char* event : {GameCenterManager::USER_AUTHENTICATED_SUCCESSFULLY,
                                  GameCenterManager::LOCAL_PLAYERS_SCORE_LOADED_SUCCESSFULLY,
                                  GameCenterManager::SCORE_UPDATED_SUCCESSFULLY,
                                  GameCenterManager::ACHIEVEMENT_REPORTED_SUCCESSFULLY,
                                  GameCenterManager::ACHIEVEMENTS_LOADED_SUCCESSFULLY,
                                  GameCenterManager::FRIENDLIST_LOADED_SUCCESSFULLY}) {
            manager->addLifetimeListener(
                event, [this](platform::Event& e) { events.push_back(e.type()); });
        }
        return manager;
    }
    // Authenticated, with the loads of start-up answered and everything so far forgotten.
    std::unique_ptr<GameCenterManager> createAuthenticated(bool showAfterScore = true) {
        auto manager = create(showAfterScore);
        report(Ext::AUTHENTICATED, GCLocalPlayer{"G:1", "Whiskers"}.toJson().dump());
        // With calls, log and events emptied, a test can compare whole lists and so also prove
        // that nothing else happened.
        takeCalls(registry);
        log.lines.clear();
        events.clear();
        return manager;
    }
    // Emitting only queues the code; delivering at once means that the manager has reacted by the
    // time this returns. `level` carries the JSON for codes that bring data.
    void report(const char* code, const std::string& level = "") {
        half->emit(code, level);
        registry.deliverQueued();
    }
    // Takes the calls out of the registry: the next call lists only newer ones, and the arguments
    // are lost. Use takeCalls() directly where those matter.
    std::vector<std::string> calledFunctions() {
        std::vector<std::string> names;
        for (const auto& call : takeCalls(registry)) names.push_back(call.first);
        return names;
    }

    platform::EventDispatcher broadcaster;
    // Must stay declared before `half`, since members are built in this order and the initialiser
    // of `half` registers with it.
    platform::NativeRegistry registry;
    std::shared_ptr<ScriptedNativeHalf> half;
    bool supported = true;
    std::set<std::string> refuse;
    CapturedLog log;
    std::vector<std::string> events;
};

TEST_F(GameCenterTest, UnsupportedDoesNothingAndLaterScoresLogTheRefusal) {
    supported = false;
    refuse = {Ext::REPORT_SCORE};
    auto manager = create();
    EXPECT_THAT(log.lines, ElementsAre("GameCenter seems not supported"));
    EXPECT_THAT(calledFunctions(), ElementsAre(Ext::IS_SUPPORTED));
    // create() passed true, so the manager itself switched this off when support was denied.
    EXPECT_FALSE(manager->SHOW_LEADERBOARD_AFTER_SCORE_UPLOADED);

    platform::Event clicked(MyConstants::GC_ICON_CLICKED);
    broadcaster.dispatchEvent(clicked);
    manager->submitScore(10);
    // The icon click left no call, so an unsupported manager does not open the leaderboard. A
    // score is still sent to the extension, whose refusal is then logged.
    EXPECT_THAT(calledFunctions(), ElementsAre(Ext::REPORT_SCORE));
    EXPECT_EQ(log.lines.back(), "reportScore refused");
}

TEST_F(GameCenterTest, AuthenticationThenLoadsTheScoreAndTheLeaderboard) {
    auto manager = create();
    EXPECT_THAT(log.lines, ElementsAre("GameCenter authenticating local user.."));
    EXPECT_THAT(calledFunctions(), ElementsAre(Ext::IS_SUPPORTED, Ext::INIT, Ext::AUTHENTICATE));

    report(Ext::AUTHENTICATED, GCLocalPlayer{"G:1", "Whiskers"}.toJson().dump());
    EXPECT_EQ(log.lines.back(), "GameCenter authenticated successfully with user \"Whiskers\"");
    EXPECT_THAT(events, ElementsAre(GameCenterManager::USER_AUTHENTICATED_SUCCESSFULLY));
    // The start-up calls were taken above, so these two come from the authenticated code alone:
    // first the player's own score, then the board.
    auto calls = takeCalls(registry);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, Ext::LOAD_LOCAL_PLAYER_SCORE);
    EXPECT_EQ(calls[0].second, json::array({LEADERBOARD, 0, 2}));
    EXPECT_EQ(calls[1].first, Ext::LOAD_LEADERBOARD);
    EXPECT_EQ(calls[1].second, json::array({LEADERBOARD, 0, 2, 1, 25}));
}

TEST_F(GameCenterTest, RefusedOrFailedAuthenticationIsLoggedWithoutRetry) {
    // Two ways to fail: here the request itself is turned down at once, below it is accepted and
    // the failure arrives later as a code. The two log lines differ only in their number of dots.
    refuse = {Ext::AUTHENTICATE};
    auto refused = create();
    EXPECT_EQ(log.lines.back(), "GameCenter user authentication failed..");

    refuse.clear();
    auto failed = create();
    report(Ext::NOT_AUTHENTICATED);
    EXPECT_EQ(log.lines.back(), "GameCenter authentication failed...");
    // A late success finds no listener left.
    report(Ext::AUTHENTICATED, GCLocalPlayer{"G:1", "Whiskers"}.toJson().dump());
    // Both managers are still alive on the one registry, so the empty list and the absent score
    // load hold for the two of them.
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(calledFunctions(), Not(Contains(Ext::LOAD_LOCAL_PLAYER_SCORE)));
}

TEST_F(GameCenterTest, AScoreLoadWithoutTheLocalPlayerStillTellsItLoaded) {
    auto manager = create();
    report(Ext::AUTHENTICATED, GCLocalPlayer{"G:1", "Whiskers"}.toJson().dump());
    // The load succeeded but found no score. The event must go out all the same, or whoever waits
    // for it would never hear back.
    report(Ext::LOCAL_SCORE_LOADED, leaderboardWith(std::nullopt));
    EXPECT_EQ(manager->getLocalPlayerScore(), std::nullopt);
    EXPECT_THAT(events, ElementsAre(GameCenterManager::USER_AUTHENTICATED_SUCCESSFULLY,
                                    GameCenterManager::LOCAL_PLAYERS_SCORE_LOADED_SUCCESSFULLY));
}

TEST_F(GameCenterTest, TheLoadsKeepTheLocalScoreAndLogTheRank) {
    auto manager = create();
    report(Ext::AUTHENTICATED, GCLocalPlayer{"G:1", "Whiskers"}.toJson().dump());
    report(Ext::LOCAL_SCORE_LOADED, leaderboardWith(scoreOf(4200, 3)));
    report(Ext::LEADERBOARD_LOADED, leaderboardWith(scoreOf(4200, 3)));
    ASSERT_TRUE(manager->getLocalPlayerScore().has_value());
    EXPECT_EQ(manager->getLocalPlayerScore()->value, 4200);
    ASSERT_TRUE(manager->FULL_LEADERBOARD.has_value());
    EXPECT_EQ(manager->FULL_LEADERBOARD->title, "High scores");
    // Authentication logged lines of its own before, so only the last four are compared. The score
    // line shows the formatted text, "4200 pts", and the rank is the 3 given to scoreOf().
    std::vector<std::string> tail(log.lines.end() - 4, log.lines.end());
    EXPECT_THAT(tail, ElementsAre("GameCenter Users Score", "Player: Whiskers", "Score: 4200 pts",
                                  "Rank: 3"));
}

TEST_F(GameCenterTest, ASubmittedScoreOpensTheLeaderboardBeforeTheOutcome) {
    auto manager = createAuthenticated();
    manager->submitScore(77);
    auto calls = takeCalls(registry);
    // Both calls are there before any outcome was reported: the view opens as soon as the
    // extension accepts the score, without waiting for SCORE_REPORTED.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, Ext::REPORT_SCORE);
    EXPECT_EQ(calls[0].second, json::array({LEADERBOARD, 77}));
    EXPECT_EQ(calls[1].first, Ext::SHOW_LEADERBOARD);
    EXPECT_EQ(calls[1].second, json::array({LEADERBOARD, nullptr}));
    EXPECT_THAT(log.lines, ElementsAre("GameCenter showing leaderboard..."));

    report(Ext::SCORE_REPORTED);
    EXPECT_EQ(log.lines.back(), "GameCenter score reported successfully..");
    EXPECT_THAT(events, ElementsAre(GameCenterManager::SCORE_UPDATED_SUCCESSFULLY));
}

TEST_F(GameCenterTest, ARepeatedSubmissionIsAnsweredOnce) {
    // Opening the leaderboard after a score is turned off, so the two submissions leave nothing
    // but their own calls.
    auto manager = createAuthenticated(false);
    manager->submitScore(1);
    manager->submitScore(2);
    EXPECT_THAT(calledFunctions(), ElementsAre(Ext::REPORT_SCORE, Ext::REPORT_SCORE));
    report(Ext::SCORE_REPORTED);
    // The first outcome settles both submissions; the second finds nobody listening and adds no
    // event.
    report(Ext::SCORE_REPORTED);
    EXPECT_THAT(events, ElementsAre(GameCenterManager::SCORE_UPDATED_SUCCESSFULLY));
}

TEST_F(GameCenterTest, ARefusedSubmissionLogsTheRefusalAndOpensNoView) {
    auto manager = createAuthenticated();
    refuse = {Ext::REPORT_SCORE};
    manager->submitScore(5);
    EXPECT_THAT(calledFunctions(), ElementsAre(Ext::REPORT_SCORE));
    // The manager was created to show the leaderboard after a score, so this single line also
    // proves that a refusal stops it before "showing leaderboard...".
    EXPECT_THAT(log.lines, ElementsAre("reportScore refused"));
}

TEST_F(GameCenterTest, ShowsTheNamedOrTheConfiguredLeaderboard) {
    auto manager = createAuthenticated();
    // An empty name falls back to the configured board, as does the icon click, which carries no
    // name at all.
    manager->showLeaderboard("");
    manager->showLeaderboard("other");
    platform::Event clicked(MyConstants::GC_ICON_CLICKED);
    broadcaster.dispatchEvent(clicked);
    auto calls = takeCalls(registry);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].second[0], LEADERBOARD);
    EXPECT_EQ(calls[1].second[0], "other");
    EXPECT_EQ(calls[2].second[0], LEADERBOARD);

    refuse = {Ext::SHOW_LEADERBOARD};
    manager->showLeaderboard();
    EXPECT_EQ(log.lines.back(), "GameCenter cant show leaderboard");
}

TEST_F(GameCenterTest, AchievementsAndFriends) {
    auto manager = createAuthenticated();
    manager->submitAchievement("first_flight", 100);
    auto calls = takeCalls(registry);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].second, json::array({"first_flight", 100, true}));
    report(Ext::ACHIEVEMENT_FAILED);
    // The failure before it has already ended the submission, so this late success is not passed
    // on; it is missing from the events compared below.
    report(Ext::ACHIEVEMENT_REPORTED);
    manager->loadAchievements();
    report(Ext::ACHIEVEMENTS_LOADED, "[]");
    manager->loadFriends();
    report(Ext::FRIENDS_LOADED, "[]");
    EXPECT_THAT(events, ElementsAre(GameCenterManager::ACHIEVEMENTS_LOADED_SUCCESSFULLY,
                                    GameCenterManager::FRIENDLIST_LOADED_SUCCESSFULLY));

    refuse = {Ext::REPORT_ACHIEVEMENT, Ext::SHOW_ACHIEVEMENTS};
    manager->submitAchievement("x", 1);
    manager->showAchievements();
    // These are the only lines of the whole test: the loads log nothing, and the failed code and
    // the refused submission together leave one failure line.
    EXPECT_THAT(log.lines, ElementsAre("GameCenter achivement report failed.",
                                       "GameCenter cant show achievements"));
}

TEST_F(GameCenterTest, TheLocalPlayerComesFromTheExtension) {
    auto manager = createAuthenticated();
    // Authentication delivered a player, yet the manager does not fall back on that one: it asks
    // the extension, whose null answer becomes an empty optional.
    EXPECT_EQ(manager->getLocalPlayer(), std::nullopt);
    // Answers each function with the same player. Swapping the answer works because the manager
    // asks again on the next call instead of keeping the earlier result.
    half->answer = [](const std::string&, const std::vector<json>&) {
        return GCLocalPlayer{"G:9", "Tom"}.toJson();
    };
    std::optional<GCLocalPlayer> player = manager->getLocalPlayer();
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->alias, "Tom");
}

TEST(GameCenterInstance, KeepsTheFirstLeaderboard) {
    // Declared first, so the folder outlives the runtime whose data directory lies inside it.
    const ScratchFolder scratch;
    platform::RuntimeOptions options;
    options.manualClock = true;
    options.silentSound = true;
    options.dataDir = scratch.path() / "data";
    platform::Runtime runtime(options);
    GameSession session(runtime);
    // Has to be registered before the first instance() call, because the manager puts its
    // questions to the extension as it is built.
    registerScriptedHalf(runtime.native(), Ext::ID)->answer = [](const std::string& function,
                                                                 const std::vector<json>&) -> json {
        return function == Ext::IS_SUPPORTED ? json(true) : json();
    };
    GameCenterManager& first = GameCenterManager::instance("zp_scores");
    // The manager already exists, so both arguments are ignored: the name stays "zp_scores" and
    // the flag stays true despite the false given here.
    GameCenterManager& second = GameCenterManager::instance("zp_other", false);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.LEADERBOARD_NAME, "zp_scores");
    EXPECT_TRUE(second.SHOW_LEADERBOARD_AFTER_SCORE_UPLOADED);
}

}  // namespace
