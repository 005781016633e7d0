/*
 * Runs the start-up of the game against a scripted local HTTP server and fake native halves, to
 * check how the installation sync and the push registration follow each other. A PushRun describes
 * the device, its stored data and the backend's answers; startAndSync plays it and returns log,
 * store, requests and native calls as one JSON value, which small helpers search. For a new device
 * the path is: query, creation of the record, sync event, push registration, a PUT with the token,
 * and only after its success the token and flag in the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../platform/support/LoopbackHttpServer.h"
#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "common/MyConstants.h"
#include "common/ios/RemoteNotifier.h"
#include "game/ZPGlobal.h"
#include "game/ZPSettings.h"
#include "support/FakeHalves.h"
#include "support/GlobalTestRuntime.h"

namespace {

using nlohmann::json;
using platform::test::LoopbackHttpServer;
using platform::test::ScriptedReply;

constexpr const char* kInstallations = "/1/classes/_Installation";

// The defaults describe a new device whose backend has no record of it and accepts every request;
// a test changes only what its case needs.
struct PushRun {
    std::string manufacturer;
    json presetStore = json::object();
    // The query (the backend's function), the creation and the token update of the record.
    json findReply = {{"result", json::array()}};
    // The object id must match the /OidP path scripted in startAndSync, because the token update
    // goes to the record created here.
    json installationReply = {{"objectId", "OidP"}};
    // Serves both the query and the creation, so one value makes the whole sync fail.
    int installationStatus = 200;
    int tokenUpdateStatus = 200;
    std::function<void(platform::NativeRegistry&)> registerHalves;
};

ScriptedReply reply(int status, const json& body) {
    ScriptedReply r;
    r.status = status;
    r.body = body.dump();
    return r;
}

// Runs everything due, the network included, until nothing is in flight for a while.
void settle(platform::Runtime& runtime) {
    // The limit is in real time while the game's clock is advanced by hand, so a request that
    // never ends cannot hang the test. At the limit the function returns without failing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < deadline;) {
        runtime.advanceManual(16);
        if (runtime.http().inFlight() == 0) {
            // Three idle passes in a row are needed, because handling one reply can start the next
            // request a step later. A request in flight starts the count again.
            ++quiet;
        } else {
            quiet = 0;
            runtime.http().waitForActivity(20);
        }
    }
}

// Starts the game against a scripted backend; reports the log, the store, the requests and
// the native calls.
json startAndSync(const PushRun& run) {
    // Declared first, so that it outlives the runtime that sends requests to it.
    LoopbackHttpServer server;
    server.script("/1/functions/zpFindInstallation", reply(run.installationStatus, run.findReply));
    server.script(kInstallations, reply(run.installationStatus, run.installationReply));
    server.script(std::string(kInstallations) + "/OidP",
                  reply(run.tokenUpdateStatus, {{"updatedAt", "2024-01-01"}}));
    ZPSettings settings = ZPSettings::current();
    // Points the production backend at the local server before the runtime and the game exist.
    settings.production.parseRoot = server.url("/1/");
    ZPSettings::replace(settings);
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Works, run.manufacturer);
    platform::Runtime& runtime = t.runtime();
    // Fills the store before getInstance, so the game finds the data as if an earlier run had
    // saved it.
    runtime.stores().open("game")->data() = run.presetStore;
    if (run.registerHalves) run.registerHalves(runtime.native());

    ZPGlobal& global = ZPGlobal::getInstance();
    // Marks the end of the sync in the log, among the lines of what follows it.
    global.addLifetimeListener(MyConstants::ON_PARSE_INSTALLATION_SYNC_FINISHED,
                               [](platform::Event&) { platform::log("test: sync finished"); });
    settle(runtime);

    json requests = json::array();
    for (const auto& r : server.received()) {
        // An empty body is parsed as the text null, because json::parse throws on empty input.
        requests.push_back({{"method", r.method},
                            {"target", r.target},
                            {"body", json::parse(r.body.empty() ? "null" : r.body)}});
    }
    json functions = json::array();
    for (const json& c : runtime.native().takeCallLog()) functions.push_back(c["function"]);
    return {{"lines", t.lines()},
            {"store", ZPGlobal::getInstance().sharedGameObj->data()},
            {"requests", requests},
            {"nativeFunctions", functions}};
}

// Gives the first match in the list, or null when there is none. The pointer leads into seen, so
// it is valid only as long as that value lives.
const json* requestOf(const json& seen, const std::string& method) {
    for (const json& r : seen["requests"]) {
        if (r["method"] == method) return &r;
    }
    return nullptr;
}

// Compares complete lines, so trailing spaces and line breaks in the expected text count.
bool logged(const json& seen, const std::string& line) {
    for (const json& l : seen["lines"]) {
        if (l == line) return true;
    }
    return false;
}

bool called(const json& seen, const std::string& function) {
    for (const json& f : seen["nativeFunctions"]) {
        if (f == function) return true;
    }
    return false;
}

PushRun iosRun(const std::string& token) {
    PushRun run;
    run.manufacturer = "iOS";
    // The token is copied into both lambdas, as they run after this function has returned.
    run.registerHalves = [token](platform::NativeRegistry& native) {
        native.registerHalf(RemoteNotifier::Extension::ID,
                            [token] { return std::make_shared<FakeRemoteNotifier>(token); });
    };
    return run;
}

// registrationReply is what the fake answers when a push token is registered: an array with the
// token first, or null in that place when there is none.
PushRun androidRun(const json& registrationReply) {
    PushRun run;
    run.manufacturer = "Android Linux";
    run.registerHalves = [registrationReply](platform::NativeRegistry& native) {
        native.registerHalf(ZPGooglePlayServices::EXTENSION_ID, [registrationReply] {
            return std::make_shared<FakePlayServices>(true, json::array(), registrationReply);
        });
        native.registerHalf(ZPUtilityMobile::EXTENSION_ID,
                            [] { return std::make_shared<FakeUtility>(); });
    };
    return run;
}

// A device that synchronised before, with the record still on the backend.
void syncedBefore(PushRun& run, const json& pushFlags) {
    const std::string id = "1b4e28ba-2fa1-41d2-883f-0016d3cca427";
    // The ids in the store agree with those in the record the query returns, so both sides know
    // the device. Any store set earlier is replaced here, and the flags are merged in afterwards.
    run.presetStore = {{"inst_id", id}, {"inst_oid", "OidP"}};
    run.presetStore.update(pushFlags);
    run.findReply = {{"result", {{{"installationId", id}, {"objectId", "OidP"}}}}};
}

// The service hands over ABCDEF0123456789, which is logged as it came, while the PUT and the store
// carry abcdef0123456789. The push type and the sender id are sent on Android only and must be
// missing here.
TEST(ZPGlobalPushIos, TheTokenIsSentAndStoredInLowerCase) {
    const json seen = startAndSync(iosRun("ABCDEF0123456789"));
    const json* create = requestOf(seen, "POST");
    ASSERT_TRUE(create) << seen;
    EXPECT_EQ((*create)["body"]["deviceType"], "ios");
    EXPECT_FALSE((*create)["body"].contains("pushType"));

    const json* update = requestOf(seen, "PUT");
    ASSERT_TRUE(update) << seen;
    EXPECT_EQ((*update)["target"], std::string(kInstallations) + "/OidP");
    EXPECT_EQ((*update)["body"]["deviceToken"], "abcdef0123456789");
    EXPECT_FALSE((*update)["body"].contains("GCMSenderId"));
    EXPECT_TRUE((*update)["body"].contains("timeZone"));
    EXPECT_EQ(seen["store"]["push_token"], "abcdef0123456789");
    EXPECT_EQ(seen["store"]["push_token_ios_sync_ok"], true);
    EXPECT_TRUE(logged(seen, "ZPPushNotificationManager_iOS: initialization..."));
    EXPECT_TRUE(logged(seen,
                       "Push Notification iOS: subscription OK! token: 'ABCDEF0123456789'. "
                       "Now Sync Installation..."));
    EXPECT_TRUE(logged(seen, "Push Notification iOS: syncronized with success!"));
}

TEST(ZPGlobalPushIos, NotificationsAndServiceReportsAreOnlyLogged) {
    const json seen = startAndSync(iosRun("AB"));
    EXPECT_TRUE(logged(seen,
                       "ZPPushNotificationManager_iOS::onNotificationReceived - Event type "
                       "'notification' bubbles 'false' cancelable 'false'"))
        << seen;
    EXPECT_TRUE(logged(seen,
                       "ZPPushNotificationManager_iOS::statusHandler - Event Level 'granted' event "
                       "code 'permission'\n currentTarget '[object RemoteNotifier]'"));
}

TEST(ZPGlobalPushIos, ASynchronisedTokenIsNotAskedForAgain) {
    const json seen = [] {
        PushRun run = iosRun("ABCDEF");
        // The stored abcdef equals the service's ABCDEF in lower case. With the flag set as well,
        // the check ends the registration before the iOS manager logs its initialization, so
        // nothing is subscribed or sent.
        syncedBefore(run, {{"push_token", "abcdef"}, {"push_token_ios_sync_ok", true}});
        return startAndSync(run);
    }();
    EXPECT_TRUE(logged(seen, "Push Notification iOS: token was already synchronized")) << seen;
    EXPECT_FALSE(logged(seen, "ZPPushNotificationManager_iOS: initialization..."));
    EXPECT_FALSE(called(seen, RemoteNotifier::Extension::SUBSCRIBE));
    EXPECT_EQ(requestOf(seen, "PUT"), nullptr);
}

TEST(ZPGlobalPushIos, ASyncFlagWithoutATokenSubscribesAgain) {
    const json seen = [] {
        PushRun run = iosRun("FEED");
        // The flag alone is not enough: without a stored token the game subscribes again, and FEED
        // ends up as feed on the backend and in the store.
        syncedBefore(run, {{"push_token_ios_sync_ok", true}});
        return startAndSync(run);
    }();
    EXPECT_TRUE(called(seen, RemoteNotifier::Extension::SUBSCRIBE)) << seen;
    const json* update = requestOf(seen, "PUT");
    ASSERT_TRUE(update) << seen;
    EXPECT_EQ((*update)["body"]["deviceToken"], "feed");
    EXPECT_EQ(seen["store"]["push_token"], "feed");
}

// Unlike on iOS, the token keeps its letter case: Tok-AbC_9 appears unchanged in the PUT and in
// the store. The creation already names the push type, but the sender id joins only when there is
// a token to send.
TEST(ZPGlobalPushAndroid, TheTokenGoesUnchangedWithTheSenderIdOnlyInTheUpdate) {
    const json seen = [] {
        return startAndSync(androidRun(json::array({"Tok-AbC_9", 0, false})));
    }();
    const json* create = requestOf(seen, "POST");
    ASSERT_TRUE(create) << seen;
    EXPECT_EQ((*create)["body"]["deviceType"], "android");
    EXPECT_EQ((*create)["body"]["pushType"], "gcm");
    EXPECT_FALSE((*create)["body"].contains("GCMSenderId"));
    // The device information is read before the sync builds its record.
    const json device = {
        {"timeZone", "Europe/Rome"}, {"appVersion", "1.2.3"}, {"deviceLanguage", "it"}};
    for (const auto& [member, value] : device.items()) {
        EXPECT_EQ((*create)["body"][member], value) << member;
    }

    const json* update = requestOf(seen, "PUT");
    ASSERT_TRUE(update) << seen;
    EXPECT_EQ((*update)["body"]["deviceToken"], "Tok-AbC_9");
    EXPECT_EQ((*update)["body"]["deviceLanguage"], "it");
    EXPECT_EQ((*update)["body"]["GCMSenderId"], ZPSettings::current().pushSenderId);
    EXPECT_EQ(seen["store"]["push_token"], "Tok-AbC_9");
    EXPECT_EQ(seen["store"]["push_token_android_sync_ok"], true);
    EXPECT_TRUE(logged(seen, "Push Notification Android: syncronized with success!"));
}

TEST(ZPGlobalPushAndroid, NotificationsAreOnlyLogged) {
    const json seen = [] { return startAndSync(androidRun(json::array({"T", 0, false}))); }();
    EXPECT_TRUE(logged(
        seen, "ZPPushNotificationManager_Android::onNotificationReceived - Message: 'hello'"))
        << seen;
}

TEST(ZPGlobalPushAndroid, ARefusedUpdateStoresNothing) {
    const json seen = [] {
        PushRun run = androidRun(json::array({"Tok", 0, false}));
        // Only the PUT fails; query and creation still answer 200, so the registration is reached.
        // With neither token nor flag stored, the next start does not take the token for
        // synchronised.
        run.tokenUpdateStatus = 500;
        return startAndSync(run);
    }();
    EXPECT_NE(requestOf(seen, "PUT"), nullptr) << seen;
    EXPECT_TRUE(logged(seen, "Push Notification Android: failed to syncronize token"));
    EXPECT_FALSE(seen["store"].contains("push_token"));
    EXPECT_FALSE(seen["store"].contains("push_token_android_sync_ok"));
}

TEST(ZPGlobalPushAndroid, NoTokenIsOnlyLogged) {
    // The null in first place means that no token came, so there is nothing to send in a PUT.
    const json seen = [] { return startAndSync(androidRun(json::array({nullptr, 1, false}))); }();
    EXPECT_TRUE(logged(seen, "ZPPushNotificationManager_Android: initialization...")) << seen;
    EXPECT_TRUE(logged(seen, "Push Notification Android: No push notification token received :( "));
    EXPECT_EQ(requestOf(seen, "PUT"), nullptr);
}

// Here the manager is initialised before the check, whereas on iOS the check comes first. The
// token New is never asked for, so Old stays in the store.
TEST(ZPGlobalPushAndroid, ASynchronisedTokenStopsAfterTheManagerIsBuilt) {
    const json seen = [] {
        PushRun run = androidRun(json::array({"New", 0, false}));
        syncedBefore(run, {{"push_token", "Old"}, {"push_token_android_sync_ok", true}});
        return startAndSync(run);
    }();
    EXPECT_TRUE(logged(seen, "ZPPushNotificationManager_Android: initialization...")) << seen;
    EXPECT_TRUE(logged(seen, "Push Notification Android: token was already synchronized"));
    EXPECT_FALSE(called(seen, "zpPushTokenRegister"));
    EXPECT_EQ(requestOf(seen, "PUT"), nullptr);
    EXPECT_EQ(seen["store"]["push_token"], "Old");
}

// Tells once from twice, which logged cannot.
int countOf(const json& seen, const std::string& line) {
    int count = 0;
    for (const json& l : seen["lines"]) count += l == line;
    return count;
}

TEST(ZPGlobalSyncEvent, EachSyncEndsWithOneEventBeforeThePushRegistration) {
    const json seen = [] { return startAndSync(androidRun(json::array({"T", 0, false}))); }();
    EXPECT_EQ(countOf(seen, "test: sync finished"), 1) << seen;
    EXPECT_EQ(countOf(seen, "ZPPushNotificationManager_Android: initialization..."), 1);
    std::vector<std::string> lines = seen["lines"];
    const auto event = std::find(lines.begin(), lines.end(), "test: sync finished");
    const auto push = std::find(lines.begin(), lines.end(),
                                "ZPPushNotificationManager_Android: initialization...");
    // Both lines are expected exactly once, so the first hit is the only one, and comparing the
    // iterators compares their places in the log.
    EXPECT_LT(event, push);
}

TEST(ZPGlobalSyncEvent, AFailedSyncEndsWithTheEventAndNoPushRegistration) {
    const json seen = [] {
        PushRun run = androidRun(json::array({"T", 0, false}));
        // Fails the query and the creation alike. The event must still come, for listeners that
        // wait for the sync to end, but push registration must not begin, as there is no
        // synchronised record to attach a token to.
        run.installationStatus = 503;
        return startAndSync(run);
    }();
    EXPECT_EQ(countOf(seen, "test: sync finished"), 1) << seen;
    EXPECT_EQ(countOf(seen, "ZPPushNotificationManager_Android: initialization..."), 0);
    EXPECT_FALSE(called(seen, "zpPushTokenRegister"));
}

}  // namespace
