/*
 * Drives the Play Services wrapper against a scripted native half and checks traffic both ways.
 * Going out, a method call on a manager must appear in the registry's call log under the right
 * function name with the right JSON arguments. Coming back, an event emitted by the half must
 * reach the registered callback, and its effect is checked after the registry's queue has been
 * delivered. The leaderboard tests add the cache between those two paths, and the last ones go
 * through the shared instance, with a runtime and a game session built first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ZPGooglePlayServices/ZPGames.h"
#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "ZPGooglePlayServices/ZPGooglePlayServicesDevice.h"
#include "ZPGooglePlayServices/ZPPushNotificaiton.h"
#include "game/GameSession.h"
#include "platform/app/Runtime.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedNativeHalf.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The capital A matters: the support check below accepts "Android Linux" but rejects "android".
constexpr const char* ANDROID = "Android Linux (simulated)";

class PlayServicesTest : public ::testing::Test {
protected:
    // The half is registered while its member is initialised, so it is already in the registry
    // when the services object is constructed. The parameter lets a derived fixture choose another
    // manufacturer, while TEST_F on this class uses the default.
    explicit PlayServicesTest(const char* manufacturer = ANDROID)
        : half(registerScriptedHalf(registry, ZPGooglePlayServices::EXTENSION_ID)),
          services(registry, manufacturer) {}

    // Dereferences without a check, so it is valid only when construction found a half; without
    // one the manager pointers are null.
    ZPGames& games() { return *services.gameManager; }
    ZPPushNotificaiton& push() { return *services.pushManager; }
    // Several events may be emitted before one delivery; expectations about callbacks belong after
    // this call.
    void deliver() { registry.deliverQueued(); }

    // Declaration order is initialisation order in C++: the registry must exist before the half is
    // registered in it, and the half must be registered before the services look for it.
    // Reordering these members would break the constructor.
    platform::NativeRegistry registry;
    std::shared_ptr<ScriptedNativeHalf> half;
    ZPGooglePlayServicesDevice services;
};

// The match is case-sensitive and need not be at the start: "Samsung Android 4.4" passes, while
// "android" and a bare "Linux" do not.
TEST(PlayServicesSupport, OnlyAnAndroidManufacturer) {
    struct Case {
        const char* manufacturer;
        bool supported;
    };
    for (const Case& c : {Case{"Android Linux", true}, Case{"Samsung Android 4.4", true},
                          Case{"android", false}, Case{"Apple iOS", false}, Case{"Linux", false}}) {
        platform::NativeRegistry registry;
        registerScriptedHalf(registry, ZPGooglePlayServices::EXTENSION_ID);
        ZPGooglePlayServicesDevice services(registry, c.manufacturer);
        EXPECT_EQ(services.zpIsSupported(), c.supported) << c.manufacturer;
    }
}

TEST(PlayServicesWithoutContext, LogsAndHasNoManagers) {
    platform::NativeRegistry registry;
    // The identifier is registered, but its factory yields a null half. This differs from the
    // later instance test, where nothing is registered for the identifier.
    registry.registerHalf(ZPGooglePlayServices::EXTENSION_ID,
                          [] { return std::shared_ptr<platform::NativeHalf>(); });
    // Must exist before the services object, because the expected message is logged during
    // construction.
    CapturedLog log;
    ZPGooglePlayServicesDevice services(registry, ANDROID);
    EXPECT_EQ(services.pushManager, nullptr);
    EXPECT_EQ(services.gameManager, nullptr);
    EXPECT_THAT(log.lines, ElementsAre("ZPGooglePlayServices error: context not initialized."));
}

// One table row: the operation to run, then the native function name and argument array it must
// produce.
struct GamesCall {
    // Becomes the test name suffix, so it must be unique in the table and hold only characters
    // that GoogleTest accepts in names.
    const char* name;
    std::function<void(ZPGames&)> operation;
    const char* function;
    // An operation without parameters is expected to send an array holding a single null, not an
    // empty array.
    json args;
};

class GamesCalls : public PlayServicesTest, public ::testing::WithParamInterface<GamesCall> {};

TEST_P(GamesCalls, CallTheNativeFunction) {
    GetParam().operation(games());
    auto calls = takeCalls(registry);
    // Asserts rather than expects, since indexing the first call would be out of bounds if none
    // was made.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, GetParam().function);
    EXPECT_EQ(calls[0].second, GetParam().args);
}

// The JSON library compares integers and floating-point numbers by value, so 1234.0 in the Submit
// row matches either representation of 1234.
INSTANTIATE_TEST_SUITE_P(
    Operations, GamesCalls,
    ::testing::Values(GamesCall{"ShowAll", [](ZPGames& g) { g.zpShowAllLeaderboards(); },
                                "zpGamesShowAllLeaderboards", json::array({nullptr})},
                      GamesCall{"GetAll", [](ZPGames& g) { g.zpGetAllLeaderboards(true); },
                                "zpGamesGetAllLeaderboards", json::array({true})},
                      GamesCall{"Show", [](ZPGames& g) { g.zpShowLeaderboard("lb"); },
                                "zpGamesShowLeaderboard", json::array({"lb"})},
                      GamesCall{"Submit", [](ZPGames& g) { g.zpSubmitScore("lb", 1234); },
                                "zpGamesSubmitScore", json::array({"lb", 1234.0})},
                      GamesCall{"AchievementShow", [](ZPGames& g) { g.zpShowAchievement(); },
                                "zpGamesAchievementShow", json::array({nullptr})},
                      GamesCall{"Reveal", [](ZPGames& g) { g.zpRevealAchievement("a"); },
                                "zpGamesAchievementReveal", json::array({"a"})},
                      GamesCall{"Unlock", [](ZPGames& g) { g.zpUnlockAchievement("a"); },
                                "zpGamesAchievementUnlock", json::array({"a"})},
                      GamesCall{"Increment", [](ZPGames& g) { g.zpIncrementAchievement("a", 3); },
                                "zpGamesAchievementIncrement", json::array({"a", 3})},
                      GamesCall{"Start", [](ZPGames& g) { g.zpStart(); }, "zpGamesStart",
                                json::array({nullptr})},
                      GamesCall{"Prompt", [](ZPGames& g) { g.zpPromptUserToSignInOnStartup(true); },
                                "zpGamesPromptUserToSignInOnStartup", json::array({true})},
                      GamesCall{"SignIn", [](ZPGames& g) { g.zpBeginUserInitiatedSignIn(); },
                                "zpGamesBeginUserInitiatedSignIn", json::array({nullptr})},
                      GamesCall{"IsSignedIn", [](ZPGames& g) { g.zpIsSignedIn(); },
                                "zpGamesIsSignedIn", json::array({nullptr})},
                      GamesCall{"SignOut", [](ZPGames& g) { g.zpSignOut(); }, "zpGamesSignOut",
                                json::array({nullptr})}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PlayServicesTest, SignedInOnlyWhenTheNativeSideSaysTrue) {
    // Only the boolean true equals json(true). The number 1, the string "true" and null differ in
    // JSON type, so for each of them the method must return false.
    for (const json& answer : {json(true), json(false), json(1), json("true"), json()}) {
        half->answer = [answer](const std::string&, const std::vector<json>&) { return answer; };
        EXPECT_EQ(games().zpIsSignedIn(), answer == json(true)) << answer.dump();
    }
}

// The two callback arguments are independent: the first comes from the event, the second from the
// half's answer. As the half answers true throughout, the failed sign-in arrives as (false, true).
TEST_F(PlayServicesTest, SignInOutcomesReachTheCallbackWithTheSignedInState) {
    half->answer = [](const std::string&, const std::vector<json>&) -> json { return true; };
    std::vector<std::pair<bool, bool>> outcomes;
    games().zpGameSignInCallback(
        [&](bool success, bool signedIn) { outcomes.emplace_back(success, signedIn); });
    half->emit("ZP_PLAYSERVICES_GAME_SIGN_IN_SUCCESS", "");
    half->emit("ZP_PLAYSERVICES_GAME_SIGN_IN_FAILED", "");
    // A push event goes through the same delivery but must add no entry to the sign-in outcomes.
    half->emit("ZP_PLAYSERVICES_PUSH_NOTIFICATION_RECEIVED", "hello");
    deliver();
    EXPECT_THAT(outcomes, ElementsAre(std::pair(true, true), std::pair(false, true)));
}

// Leaderboard lists as the native side replies.
std::string listReply(int result, const json& list) {
    // The reply travels as text. For example, result 1 with an empty list becomes
    // {"list":[],"result":1}. The tests use 1 for success and 0 for failure.
    return json{{"result", result}, {"list", list}}.dump();
}

class LeaderboardsCache : public PlayServicesTest {
protected:
    // Asks for the list through the cache, as a high-score submission does.
    void ask() {
        // The second true permits an answer from the cache. The callback stays registered after
        // this function returns, and it appends to the fixture's record on each answer.
        games().zpGetAllLeaderboards(true, true, [this](bool success, const auto& list) {
            replies.emplace_back(success, list);
        });
    }
    // Taking the calls empties the log, so the result counts requests made since the previous
    // take. Each comparison adds 0 or 1.
    int nativeListRequests() {
        int n = 0;
        for (const auto& call : takeCalls(registry)) n += call.first == "zpGamesGetAllLeaderboards";
        return n;
    }
    void reply(const std::string& level) {
        half->emit("ZP_PLAYSERVICES_GAME_GET_ALL_LEADERBOARDS", level);
        deliver();
    }

    // The outer braces are the array's element list and the next pair is the object. With one
    // level fewer, the result would be two string pairs instead of one object.
    const json one = json::array({{{"leaderboard_id", "CgkIa"}, {"name", "Best"}}});
    std::vector<std::pair<bool, std::optional<json>>> replies;
};

TEST_F(LeaderboardsCache, ASecondRequestIsAnsweredAtOnceFromTheCache) {
    ask();
    EXPECT_EQ(nativeListRequests(), 1);
    reply(listReply(1, one));
    ask();
    EXPECT_EQ(nativeListRequests(), 0);
    // The second answer arrives without another delivery, which shows that the cache calls back
    // inside the request itself.
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], std::pair(true, std::optional<json>(one)));
    EXPECT_EQ(replies[1], std::pair(true, std::optional<json>(one)));
}

// An empty list is stored and can be read back, yet it does not count as a cache hit: the second
// request goes to the native side and its callback waits, leaving one recorded reply.
TEST_F(LeaderboardsCache, AnEmptyListIsCachedButAsksAgainNextTime) {
    ask();
    reply(listReply(1, json::array()));
    EXPECT_EQ(games().lastCachedSessionLeaderboards(), json::array());
    // Discards the first request so that the count below covers the second alone.
    takeCalls(registry);
    ask();
    EXPECT_EQ(nativeListRequests(), 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], std::pair(true, std::optional<json>(json::array())));
}

// One registration receives four replies. The first succeeds; a zero result, text that is not JSON
// and an object without a list each give false with no list, and the cache still holds the first
// list.
TEST_F(LeaderboardsCache, AFailedOrUnreadableReplyKeepsTheEarlierList) {
    games().zpGetAllLeaderboards(true, false, [this](bool success, const auto& list) {
        replies.emplace_back(success, list);
    });
    reply(listReply(1, one));
    reply(listReply(0, json::array({{{"leaderboard_id", "other"}}})));
    reply("not json");
    reply(R"({"result": 1})");
    ASSERT_EQ(replies.size(), 4u);
    for (std::size_t i = 1; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i], std::pair(false, std::optional<json>())) << i;
    }
    EXPECT_EQ(games().lastCachedSessionLeaderboards(), one);
}

// There is one callback slot. A later request replaces its content, and a reply does not clear it,
// so both replies go to the second callback.
TEST_F(LeaderboardsCache, EveryReplyGoesToTheLatestCallback) {
    std::vector<std::string> seen;
    games().zpGetAllLeaderboards(false, false, [&](bool, const auto&) { seen.push_back("first"); });
    games().zpGetAllLeaderboards(false, false,
                                 [&](bool, const auto&) { seen.push_back("second"); });
    reply(listReply(1, one));
    reply(listReply(1, one));
    EXPECT_THAT(seen, ElementsAre("second", "second"));
}

// The first "cached" entry comes at once from the cache and the second from the native reply, so a
// request served from the cache also takes over the slot from the earlier callback.
TEST_F(LeaderboardsCache, TheCacheAnswersAlsoReplaceTheStoredCallback) {
    ask();
    reply(listReply(1, one));
    std::vector<std::string> seen;
    games().zpGetAllLeaderboards(false, true, [&](bool, const auto&) { seen.push_back("cached"); });
    reply(listReply(1, one));
    EXPECT_THAT(seen, ElementsAre("cached", "cached"));
}

// All four kinds of callback are registered first, so a log event wrongly routed to either manager
// would raise the counter.
TEST_F(PlayServicesTest, ALogReportIsLoggedAndIgnoredByBothManagers) {
    int callbacks = 0;
    games().zpGetAllLeaderboards(false, false, [&](bool, const auto&) { ++callbacks; });
    games().zpGameSignInCallback([&](bool, bool) { ++callbacks; });
    push().zpPushNotificationRegisterToken("123", [&](const auto&, int, bool) { ++callbacks; });
    push().zpPushNotificationSetReceivedCallback([&](const std::string&) { ++callbacks; });
    CapturedLog log;
    half->emit("ZP_PLAYSERVICES_LOG", "native says hi");
    deliver();
    EXPECT_THAT(log.lines, ElementsAre("ZPGooglePlayServices native log message:\nnative says hi"));
    EXPECT_EQ(callbacks, 0);
}

// The payload is a positional JSON array of token, code and flag. A null token arrives as an empty
// optional, and the same callback serves both events.
TEST_F(PlayServicesTest, RegistrationRepliesReachTheCallback) {
    std::vector<std::tuple<std::optional<std::string>, int, bool>> replies;
    push().zpPushNotificationRegisterToken(
        "123456789012",
        [&](const auto& token, int code, bool p) { replies.emplace_back(token, code, p); });
    auto calls = takeCalls(registry);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "zpPushTokenRegister");
    EXPECT_EQ(calls[0].second, json::array({"123456789012"}));

    half->emit("ZP_PLAYSERVICES_PUSH_REGISTRATION_COMPLETED", R"(["APA91bXy", 0, true])");
    half->emit("ZP_PLAYSERVICES_PUSH_REGISTRATION_COMPLETED", R"([null, 2, false])");
    deliver();
    EXPECT_THAT(replies, ElementsAre(std::tuple(std::optional<std::string>("APA91bXy"), 0, true),
                                     std::tuple(std::optional<std::string>(), 2, false)));
}

TEST_F(PlayServicesTest, UnreadableRegistrationRepliesAreLoggedOnly) {
    int callbacks = 0;
    push().zpPushNotificationRegisterToken("1", [&](const auto&, int, bool) { ++callbacks; });
    CapturedLog log;
    // In order: too few elements, an object instead of an array, a numeric token, a number where
    // the boolean belongs, and text that is not JSON. Each must log exactly one line.
    for (const char* level :
         {"[\"t\", 0]", "{\"token\": \"t\"}", "[1, 0, false]", "[\"t\", 0, 1]", "nonsense"}) {
        half->emit("ZP_PLAYSERVICES_PUSH_REGISTRATION_COMPLETED", level);
    }
    deliver();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(log.lines.size(), 5u);
}

// The message is handed over as plain text: "Come back!" is not valid JSON and still arrives
// unchanged.
TEST_F(PlayServicesTest, NotificationsReachTheReceivedCallback) {
    std::vector<std::string> messages;
    push().zpPushNotificationSetReceivedCallback(
        [&](const std::string& message) { messages.push_back(message); });
    half->emit("ZP_PLAYSERVICES_PUSH_NOTIFICATION_RECEIVED", "Come back!");
    deliver();
    EXPECT_THAT(messages, ElementsAre("Come back!"));
}

// A half is registered here too, so both managers exist and can be called; only the manufacturer
// makes the services unsupported.
class UnsupportedPlayServices : public PlayServicesTest {
protected:
    UnsupportedPlayServices() : PlayServicesTest("Apple iOS") {}
};

// Registering a token must make no native call, and none of the three callbacks may be kept, so
// the matching events delivered afterwards leave the counter at zero.
TEST_F(UnsupportedPlayServices, PushAndSignInCallbacksAreNotTaken) {
    int callbacks = 0;
    push().zpPushNotificationRegisterToken("1", [&](const auto&, int, bool) { ++callbacks; });
    push().zpPushNotificationSetReceivedCallback([&](const std::string&) { ++callbacks; });
    games().zpGameSignInCallback([&](bool, bool) { ++callbacks; });
    EXPECT_THAT(registry.takeCallLog(), IsEmpty());
    half->emit("ZP_PLAYSERVICES_PUSH_REGISTRATION_COMPLETED", R"(["t", 0, false])");
    half->emit("ZP_PLAYSERVICES_PUSH_NOTIFICATION_RECEIVED", "m");
    half->emit("ZP_PLAYSERVICES_GAME_SIGN_IN_SUCCESS", "");
    deliver();
    EXPECT_EQ(callbacks, 0);
}

class PlayServicesInstance : public ::testing::Test {
protected:
    platform::RuntimeOptions options(const char* manufacturer) const {
        platform::RuntimeOptions o;
        o.manualClock = true;
        o.silentSound = true;
        o.manufacturer = manufacturer;
        o.dataDir = scratch.path() / "data";
        return o;
    }
    // As a fixture member it outlives the runtime, which is local to each test body and keeps its
    // data directory inside this folder.
    const ScratchFolder scratch;
};

// An Android manufacturer is not enough: with no half registered, the instance reports no support
// and has null managers, though the reference itself can still be used.
TEST_F(PlayServicesInstance, IsTheFallbackWithoutAHalf) {
    platform::Runtime runtime(options(ANDROID));
    GameSession session(runtime);
    ZPGooglePlayServices& services = ZPGooglePlayServices::getInstance();
    EXPECT_FALSE(services.zpIsSupported());
    EXPECT_EQ(services.gameManager, nullptr);
    EXPECT_EQ(services.pushManager, nullptr);
}

TEST_F(PlayServicesInstance, ASecondObjectBesideTheInstanceGetsNoContext) {
    platform::Runtime runtime(options(ANDROID));
    GameSession session(runtime);
    // Has to come before getInstance, which yields the unsupported fallback when there is no half.
    registerScriptedHalf(runtime.native(), ZPGooglePlayServices::EXTENSION_ID);
    ZPGooglePlayServices& services = ZPGooglePlayServices::getInstance();
    EXPECT_TRUE(services.zpIsSupported());
    EXPECT_NE(services.gameManager, nullptr);
    // Starts after the instance has been obtained, so the one expected line comes from
    // constructing the second object.
    CapturedLog log;
    ZPGooglePlayServicesDevice second(runtime.native(), ANDROID);
    EXPECT_EQ(second.gameManager, nullptr);
    EXPECT_THAT(log.lines, ElementsAre("ZPGooglePlayServices error: use the getInstance()"));
}

}  // namespace
