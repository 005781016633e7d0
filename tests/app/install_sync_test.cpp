/*
 * Starts the game against a local HTTP server with scripted replies and checks how it registers
 * its installation with the backend. Each test scripts the replies first, then runs the fixed
 * commands of kRunSync, and compares the driver's answers, the log and the requests the server
 * received. The first tests start from an empty install, where a record is created at once. The
 * table after them starts from a saved store, where the backend is first asked for the record and
 * a new one is created only if none matches.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../platform/support/LoopbackHttpServer.h"
#include "GameInstall.h"

using nlohmann::json;
using platform::test::LoopbackHttpServer;
using platform::test::ReceivedRequest;
using platform::test::ScriptedReply;

namespace {

// Full paths as the server receives them. They begin with the "/1/" that each test puts at the end
// of the backend's URL.
constexpr const char* kInstallations = "/1/classes/_Installation";
constexpr const char* kFindInstallation = "/1/functions/zpFindInstallation";
// The tests read the answers by position: 1 is the store and 2 the state. The network step comes
// first, because both show the outcome only once the sync has run.
const std::vector<std::string> kRunSync = {"net 5000", "store", "state"};

ScriptedReply reply(int status, const json& body) {
    ScriptedReply r;
    r.status = status;
    r.body = body.dump();
    return r;
}

// Keeps the order of arrival, so posts[0] was sent before posts[1].
std::vector<ReceivedRequest> requestsOf(const LoopbackHttpServer& server,
                                        const std::string& method) {
    std::vector<ReceivedRequest> found;
    for (const auto& r : server.received()) {
        if (r.method == method) found.push_back(r);
    }
    return found;
}

// In these tests the state is 1 after a sync that succeeded and 2 after one that failed.
int syncState(const ProgramRun& run) {
    return run.answers.at(2)["zpGlobal"]["installationSyncronizationState"];
}

TEST(InstallationSync, FirstStartUpCreatesTheRecordAndStoresItsObjectId) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());
    // The reply has to be in place before the game starts, since the sync runs during start-up.
    server.script(kInstallations, reply(201, {{"objectId", "Oid1"}, {"createdAt", "2024-01-01"}}));
    GameInstall install(server.url("/1/"));
    ProgramRun run = install.start(kRunSync);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 3u) << run.log;

    const json& store = run.answers[1];
    EXPECT_EQ(store["inst_oid"], "Oid1");
    EXPECT_EQ(syncState(run), 1);
    // The same id is looked for in the running game's store above and in the saved one here,
    // because the next start reads only the latter.
    EXPECT_EQ(install.savedStore()["inst_oid"], "Oid1");

    const auto posts = requestsOf(server, "POST");
    ASSERT_EQ(posts.size(), 1u);
    // Counts requests of every method, so a query sent before the creation would be noticed too.
    EXPECT_TRUE(server.received().size() == 1) << "the first sync asks nothing before creating";
    const json body = json::parse(posts[0].body);
    EXPECT_EQ(body["installationId"], store["inst_id"]);
    EXPECT_EQ(body["deviceType"], "android");
    EXPECT_EQ(body["pushType"], "gcm");
    // No push token is stored on a first start, so the member is left out and not sent empty.
    EXPECT_FALSE(body.contains("deviceToken"));
    EXPECT_FALSE(body.contains("GCMSenderId"));
    for (const char* member : {"timeZone", "appVersion", "deviceLanguage"}) {
        EXPECT_TRUE(body.contains(member)) << member;
    }
    EXPECT_EQ(posts[0].header("X-Parse-Application-Id"), GameInstall::kAppId);
    // The settings file still names a master key: it is ignored and never sent.
    EXPECT_EQ(posts[0].header("X-Parse-REST-API-Key"), GameInstall::kRestKey);
    // std::nullopt means that the header is absent, which is more than being empty.
    EXPECT_EQ(posts[0].header("X-Parse-Master-Key"), std::nullopt);

    const auto lines = logLines(run.log);
    // The generated id differs from run to run, so the expected line is put together from the id
    // in the store.
    const int generated = lineStartingWith(
        lines, "InitializeSync -> Synchronization first time with generated uuid: '" +
                   store["inst_id"].get<std::string>() + "'");
    ASSERT_GE(generated, 0) << run.log;
    // The search starts at the line found before, so the success message counts only when it comes
    // after the id was generated.
    EXPECT_GT(lineStartingWith(
                  lines, "InitializeSync -> (2) Installation syncronized with success!", generated),
              generated)
        << run.log;
    // A confirmed record starts the push registration of the platform.
    EXPECT_GE(lineStartingWith(lines, "ZPPushNotificationManager_Android: initialization..."), 0)
        << run.log;
}

TEST(InstallationSync, FailedFirstCreationStoresANullObjectId) {
    LoopbackHttpServer server;
    server.script(kInstallations, reply(500, {{"code", 1}, {"error", "internal"}}));
    GameInstall install(server.url("/1/"));
    ProgramRun run = install.start(kRunSync);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The object id is null but the installation id stays a string. A later start can therefore
    // ask the backend for the record by that id, as the case RecordFoundWithoutStoredObjectId
    // does.
    EXPECT_TRUE(run.answers[1]["inst_oid"].is_null());
    EXPECT_TRUE(run.answers[1]["inst_id"].is_string());
    EXPECT_EQ(syncState(run), 2);
    EXPECT_NE(run.log.find("InitializeSync -> (2) Failed to syncronized Installation"),
              std::string::npos);
    // Push registration waits for a confirmed record, so none of its lines may appear.
    EXPECT_EQ(run.log.find("ZPPushNotificationManager"), std::string::npos) << run.log;
}

// A creation "succeeds" only with an object id that later requests can name: a reply of
// another shape, or an id that is no plain short identifier, fails the sync.
TEST(InstallationSync, CreationReplyWithoutAUsableObjectIdFailsTheSync) {
    // Each reply has status 201, so the status alone is not enough. The bodies are an object
    // without the id, a number, an empty string, a string with path characters, one of 100
    // letters, and a list around an otherwise good object.
    for (const json& body :
         {json{{"createdAt", "2024-01-01"}}, json{{"objectId", 42}}, json{{"objectId", ""}},
          json{{"objectId", "../../functions/x"}}, json{{"objectId", std::string(100, 'a')}},
          json::array({{{"objectId", "Oid1"}}})}) {
        // A new server and install for each body, so that every round is a first start.
        LoopbackHttpServer server;
        server.script(kInstallations, reply(201, body));
        GameInstall install(server.url("/1/"));
        ProgramRun run = install.start(kRunSync);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        ASSERT_EQ(run.answers.size(), 3u) << run.log;
        EXPECT_EQ(syncState(run), 2) << body;
        EXPECT_TRUE(run.answers[1]["inst_oid"].is_null()) << body;
        EXPECT_NE(run.log.find("InitializeSync -> (2) Failed to syncronized Installation"),
                  std::string::npos)
            << body;
        EXPECT_EQ(run.log.find("ZPPushNotificationManager"), std::string::npos) << body;
    }
}

// An installation that has synced before; its id is stored in upper case.
constexpr const char* kStoredId = "1B4E28BA-2FA1-41D2-883F-0016D3CCA427";
// The same id in lower case. The query is sent with this spelling, while the store and a new
// record keep the stored one.
constexpr const char* kLowerId = "1b4e28ba-2fa1-41d2-883f-0016d3cca427";

struct LaterSync {
    const char* name;
    // Null stands for a first creation whose reply never gave an object id.
    json storedObjectId;
    int queryStatus;
    json queryReply;
    // Null where no creation is expected; the case then fails by the number of requests.
    json creationReply;
    const char* logLine;
    int state;
    // After a failed sync this equals storedObjectId: the old id is not wiped.
    json objectIdAfter;
    bool creates;
};

class InstallationLaterSync : public testing::TestWithParam<LaterSync> {};

TEST_P(InstallationLaterSync, FollowsTheBackendsAnswer) {
    const LaterSync& c = GetParam();
    LoopbackHttpServer server;
    server.script(kFindInstallation, reply(c.queryStatus, c.queryReply));
    // Creation is scripted in every case, also where it must not happen, so that an unwanted one
    // shows up in the count of requests below.
    server.script(kInstallations, reply(201, c.creationReply));
    GameInstall install(server.url("/1/"));
    const json before = {
        {"max_score", 0},         {"volume", 1},          {"finger_ctrl_position", 0},
        {"p_times", 2},           {"max_meters", 0},      {"max_av_enemy1", 0},
        {"max_av_enemy2", 0},     {"inst_id", kStoredId}, {"inst_oid", c.storedObjectId},
        {"push_token", "tok-123"}};
    // Written before the start, so the game finds an installation id and takes the path of a later
    // sync.
    install.preset(before);
    ProgramRun run = install.start(kRunSync);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 3u) << run.log;

    const auto lines = logLines(run.log);
    const int started = lineStartingWith(lines, "InitializeSync -> Synchronizing Installation");
    EXPECT_GT(lineStartingWith(lines, c.logLine, started + 1), started) << run.log;
    EXPECT_EQ(syncState(run), c.state);
    EXPECT_EQ(run.answers[1]["inst_oid"], c.objectIdAfter);
    EXPECT_EQ(run.answers[1]["inst_id"], kStoredId);

    // The query is the backend's function, asked with the REST key; no class is read.
    EXPECT_TRUE(requestsOf(server, "GET").empty());
    const auto posts = requestsOf(server, "POST");
    // The query is always sent; a creation, if there is one, comes second.
    ASSERT_EQ(posts.size(), c.creates ? 2u : 1u);
    EXPECT_EQ(posts[0].target, kFindInstallation);
    EXPECT_EQ(json::parse(posts[0].body), json({{"installationId", kLowerId}}));
    EXPECT_EQ(posts[0].header("X-Parse-REST-API-Key"), GameInstall::kRestKey);
    EXPECT_EQ(posts[0].header("X-Parse-Master-Key"), std::nullopt);
    if (c.creates) {
        EXPECT_EQ(posts[1].target, kInstallations);
        const json body = json::parse(posts[1].body);
        EXPECT_EQ(body["installationId"], kStoredId);
        // Unlike on a first start, a token is stored here, so the new record carries it.
        EXPECT_EQ(body["deviceToken"], "tok-123");
        EXPECT_FALSE(body.contains("GCMSenderId"));
    }
}

// A list with a record of this installation means up to date, and its object id is taken over. A
// list without one, empty or with another installation's record, leads to a creation. An answer
// that is no list, here the object {"n": 1}, or a failed query creates nothing, since the record
// may still exist. RecreationRefused gets a 201 reply without an object id, which counts as a
// failure.
INSTANTIATE_TEST_SUITE_P(
    Table, InstallationLaterSync,
    testing::Values(
        LaterSync{"RecordFound",
                  "OidA",
                  200,
                  {{"result", {{{"installationId", kLowerId}, {"objectId", "OidA"}}}}},
                  nullptr,
                  "InitializeSync -> Sync is up to date",
                  1,
                  "OidA",
                  false},
        // The reply to the first creation was lost: the record found names its object id.
        LaterSync{"RecordFoundWithoutStoredObjectId",
                  nullptr,
                  200,
                  {{"result", {{{"installationId", kLowerId}, {"objectId", "OidA"}}}}},
                  nullptr,
                  "InitializeSync -> Sync is up to date",
                  1,
                  "OidA",
                  false},
        LaterSync{"OnlyAnotherRecordFound",
                  "OidOld",
                  200,
                  {{"result", {{{"installationId", "other"}, {"objectId", "OidB"}}}}},
                  {{"objectId", "OidNew"}},
                  "InitializeSync -> (1) Installation syncronized with success!",
                  1,
                  "OidNew",
                  true},
        LaterSync{"RecordDeleted",
                  "OidOld",
                  200,
                  {{"result", json::array()}},
                  {{"objectId", "OidNew"}},
                  "InitializeSync -> (1) Installation syncronized with success!",
                  1,
                  "OidNew",
                  true},
        LaterSync{"RecreationRefused",
                  "OidOld",
                  200,
                  {{"result", json::array()}},
                  {{"error", "not allowed"}},
                  "InitializeSync -> (1) Failed to syncronized Installation",
                  2,
                  "OidOld",
                  true},
        LaterSync{"QueryAnswerNotAList",
                  "OidOld",
                  200,
                  {{"result", {{"n", 1}}}},
                  nullptr,
                  "InitializeSync -> Synchronization failed",
                  2,
                  "OidOld",
                  false},
        LaterSync{"QueryFails",
                  "OidOld",
                  503,
                  {{"error", "down"}},
                  nullptr,
                  "InitializeSync -> Synchronization failed",
                  2,
                  "OidOld",
                  false}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
