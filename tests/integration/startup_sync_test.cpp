/*
 * Launches the real game as a child process and checks that its start-up registers the
 * installation with the backend. Each test compares what the game stored, the state it reports,
 * its log and the backend's record. Runs of one test share a data folder, so a second start sees
 * what the first one saved. The last test drives the process step by step instead of through
 * start(), because its backend must disappear between two commands.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/PrivateBackend.h"
#include "support/ScratchFolder.h"
#include "support/TestBackend.h"

namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

// Values the game reports as installationSyncronizationState. Lookups default to -1, so a missing
// state matches neither.
constexpr int kSyncSuccess = 1;
constexpr int kSyncFailed = 2;
const std::regex kLowerCaseUuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

// One start of the game on a data folder: the store and the state once the network is quiet.
// NOLINTNEXTLINE(bugprone-exception-escape): clang-tidy 14 misreads the JSON members' moves
struct GameRun {
    // Stays -1 unless the game ended normally, so the callers' check for 0 also catches a game
    // that never started.
    int exitCode = -1;
    Json store;
    Json global;
    std::string log;
};

// A member of an answer, null when it has none.
Json member(const Json& object, const std::string& name) {
    // Store entries can be present but null, as inst_oid is after a failed sync. There value()
    // with a string default would throw; this returns the null for the test to examine.
    return object.is_object() && object.contains(name) ? object.at(name) : Json();
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class StartUpSync : public ::testing::Test {
protected:
    void SetUp() override {
        backend = TestBackend::fromEnvironment();
        if (!backend) GTEST_SKIP() << "no backend: ZPCAT_TEST_SETTINGS names no settings file";
        // The game runs as shipped: its settings hold no master key.
        for (const char* set : {"production", "development"}) {
            // A master key in the settings would let requests succeed that a shipped game could
            // not make, so the results would prove nothing.
            ASSERT_FALSE(backend->settings()[set].contains("masterKey")) << set;
        }
    }

    std::vector<std::string> arguments(const std::string& settingsFile, const std::string& platform,
                                       int seed) const {
        // The data folder is the same for every call within a test, which is what makes a second
        // start a continuation. The settings file is a parameter so that a test can point the game
        // at another backend.
        return {"--settings", settingsFile, "--data-dir", data.file("data"),
                "--platform", platform,     "--seed",     std::to_string(seed)};
    }

    // Performs one complete run, from launch to exit. The first "net" lets the installation sync
    // finish, the frames bring the push token, and the second "net" lets the token's own request
    // finish.
    GameRun start(const std::string& platform, int seed = 1) {
        GameProcess game(ZPCAT_EXE, arguments(backend->settingsFile(), platform, seed),
                         data.file("game.log"));
        GameRun run;
        EXPECT_TRUE(game.started());
        EXPECT_TRUE(game.send("net 20000").has_value());
        // The token of a simulated phone arrives on a native report after some frames.
        EXPECT_TRUE(game.send("frames 30").has_value());
        EXPECT_TRUE(game.send("net 20000").has_value());
        // Store and state have to be asked for while the game still runs. The log is read after
        // quit, when nothing more is written to it; it covers this run alone, since each launch
        // truncates the file.
        run.store = game.send("store").value_or(Json());
        run.global = game.send("state").value_or(Json()).value("zpGlobal", Json());
        run.exitCode = game.quit();
        run.log = game.log();
        return run;
    }

    // The single record of an installation id on the backend.
    Json record(const std::string& installationId) const {
        const std::vector<Json> found = backend->installations(installationId);
        EXPECT_EQ(found.size(), 1u) << installationId;
        return found.empty() ? Json() : found[0];
    }

    std::optional<TestBackend> backend;
    ScratchFolder data;
};

TEST_F(StartUpSync, FirstStartCreatesTheRecordAndTheNextFindsIt) {
    const GameRun first = start("desktop");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const std::string id = first.store.value("inst_id", "");
    EXPECT_TRUE(std::regex_match(id, kLowerCaseUuid)) << id;
    ASSERT_TRUE(member(first.store, "inst_oid").is_string()) << first.store.dump();
    EXPECT_EQ(first.global.value("installationSyncronizationState", -1), kSyncSuccess);
    EXPECT_THAT(first.log,
                HasSubstr("InitializeSync -> Synchronization first time with generated uuid: '" +
                          id + "'"));
    // The number in the message tells the paths apart: (2) for a newly generated id, (1) for a
    // stored id whose record had to be created again, as in the next test.
    EXPECT_THAT(first.log,
                HasSubstr("InitializeSync -> (2) Installation syncronized with success!"));
    const Json created = record(id);
    EXPECT_EQ(created.value("objectId", ""), member(first.store, "inst_oid"));
    // A desktop run registers itself as an android device.
    EXPECT_EQ(created.value("deviceType", ""), "android");

    const GameRun second = start("desktop");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_THAT(second.log, HasSubstr("InitializeSync -> Sync is up to date"));
    EXPECT_THAT(second.log, Not(HasSubstr("Synchronization first time")));
    EXPECT_EQ(second.global.value("installationSyncronizationState", -1), kSyncSuccess);
    EXPECT_EQ(member(second.store, "inst_id"), id);
    EXPECT_EQ(member(second.store, "inst_oid"), member(first.store, "inst_oid"));
    // The second start must not have added another record under the same id.
    EXPECT_EQ(backend->installations(id).size(), 1u);
}

TEST_F(StartUpSync, AndroidTokenReachesTheRecordAndADeletedRecordReturnsWithIt) {
    const GameRun first = start("android", 1);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const std::string id = first.store.value("inst_id", "");
    // Converting a null Json to std::string would throw, so the type is asserted before the token
    // is read.
    ASSERT_TRUE(member(first.store, "push_token").is_string()) << first.store.dump() << first.log;
    const std::string token = member(first.store, "push_token");
    EXPECT_EQ(member(first.store, "push_token_android_sync_ok"), true);
    EXPECT_THAT(first.log, HasSubstr("Push Notification Android: syncronized with success!"));
    const Json updated = record(id);
    EXPECT_EQ(updated.value("deviceToken", ""), token);
    EXPECT_EQ(updated.value("GCMSenderId", ""), backend->settings().value("pushSenderId", ""));
    EXPECT_EQ(updated.value("pushType", ""), "gcm");

    const std::string oldObjectId = member(first.store, "inst_oid");
    // Only the backend forgets the installation. The data folder still holds the old object id and
    // the token marked as synchronized, which is the situation the second start has to repair.
    ASSERT_TRUE(backend->deleteInstallation(oldObjectId));
    ASSERT_TRUE(backend->installations(id).empty());

    // Another seed: a token the simulated phone would give now differs from the stored one.
    const GameRun second = start("android", 2);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_THAT(second.log,
                HasSubstr("InitializeSync -> (1) Installation syncronized with success!"));
    // No token update was sent in this run, so the token found in the record must have come with
    // its creation.
    EXPECT_THAT(second.log, HasSubstr("Push Notification Android: token was already synchronized"));
    const Json recreated = record(id);
    EXPECT_EQ(recreated.value("deviceToken", ""), token);
    EXPECT_EQ(recreated.value("pushType", ""), "gcm");
    // The sender id goes with token updates only, never with a creation.
    EXPECT_FALSE(recreated.contains("GCMSenderId"));
    EXPECT_NE(recreated.value("objectId", ""), oldObjectId);
    // The store has to follow to the new object id, while the installation id stays the same.
    EXPECT_EQ(member(second.store, "inst_oid"), recreated.value("objectId", ""));
    EXPECT_EQ(member(second.store, "inst_id"), id);
}

TEST_F(StartUpSync, IosTokenReachesTheRecordInLowerCase) {
    const GameRun run = start("ios");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    std::smatch given;
    // The group captures the token between the quotes. The match refers into run.log, which
    // therefore has to stay alive and unchanged until the token is copied.
    const std::regex subscribed("Push Notification iOS: subscription OK! token: '([^']*)'");
    ASSERT_TRUE(std::regex_search(run.log, given, subscribed)) << run.log;
    const std::string token = given[1];
    // If the token had no upper-case letters, the lower-case comparisons below would pass without
    // any conversion.
    EXPECT_NE(token, lowerCase(token)) << "the simulated phone gives upper-case tokens";
    EXPECT_THAT(run.log, HasSubstr("Push Notification iOS: syncronized with success!"));
    EXPECT_EQ(member(run.store, "push_token"), lowerCase(token));
    EXPECT_EQ(member(run.store, "push_token_ios_sync_ok"), true);
    const Json updated = record(run.store.value("inst_id", ""));
    EXPECT_EQ(updated.value("deviceType", ""), "ios");
    EXPECT_EQ(updated.value("deviceToken", ""), lowerCase(token));
    EXPECT_FALSE(updated.contains("pushType"));
    EXPECT_FALSE(updated.contains("GCMSenderId"));
}

TEST_F(StartUpSync, BackendStoppedWhileTheGameRunsLeavesItRunningWithSyncFailed) {
    // Uses a backend of its own, because stopping the shared one would break the tests that run
    // after this one.
    PrivateBackend own(ZP_SOURCE_DIR, backend->settings());
    ASSERT_TRUE(own.running()) << own.scriptOutput();
    GameProcess game(ZPCAT_EXE, arguments(own.settingsFile(), "desktop", 1), data.file("game.log"));
    // Start-up has sent the sync's first request; no reply is taken before the next command.
    ASSERT_TRUE(game.send("state").has_value()) << game.log();
    ASSERT_TRUE(own.stop()) << own.scriptOutput();

    // The request now meets a stopped server. The command itself must still be answered, which
    // shows that the game handles the failure.
    ASSERT_TRUE(game.send("net 20000").has_value()) << game.log();
    const Json afterSync = game.send("state").value_or(Json());
    EXPECT_EQ(member(afterSync, "zpGlobal").value("installationSyncronizationState", -1),
              kSyncFailed);
    const Json frames = game.send("frames 60").value_or(Json());
    EXPECT_FALSE(frames.contains("error")) << frames.dump();
    const Json later = game.send("state").value_or(Json());
    // Exactly 60 frames are added, for instance 100 becomes 160: the failed sync neither halts the
    // frame loop nor adds frames.
    EXPECT_EQ(later.value("frames", 0), afterSync.value("frames", 0) + 60);
    EXPECT_TRUE(game.running());
    const Json store = game.send("store").value_or(Json());
    // member() gives null for a missing entry too, so contains() is needed to show that the entry
    // exists and is null.
    EXPECT_TRUE(store.contains("inst_oid") && member(store, "inst_oid").is_null()) << store.dump();
    EXPECT_EQ(game.quit(), 0);
    EXPECT_THAT(game.log(), HasSubstr("InitializeSync -> (2) Failed to syncronized Installation"));
}

}  // namespace
