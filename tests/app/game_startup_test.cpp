/*
 * Runs the whole game program from start-up and checks what it stores, reports and logs. Two tests
 * point it at a loopback port that refuses connections, so the synchronization fails in a
 * predictable way; the other two hand it settings it must reject with exit code 2. The commands go
 * in as a script and come back as answers by position, so the order of a script matters: "store"
 * or "state" before "net 5000" shows the game still waiting for the backend, after it the game
 * with the failure handled.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "../platform/support/RefusingLoopbackPort.h"
#include "GameInstall.h"

using nlohmann::json;

namespace {

// The records of a fresh store once the id and the gift entry are taken out. They are compared as
// one object, so an extra record fails the test just as a missing or changed one does.
const json kRecordDefaults = {{"max_score", 0},    {"volume", 1},     {"finger_ctrl_position", 0},
                              {"p_times", 0},      {"max_meters", 0}, {"max_av_enemy1", 0},
                              {"max_av_enemy2", 0}};

// The type is checked first because get<std::string>() throws on a null or a number. regex_match
// must cover the whole text, so a longer string or an upper-case digit is refused.
bool isLowerCaseUuid(const json& id) {
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return id.is_string() && std::regex_match(id.get<std::string>(), form);
}

TEST(GameStartUp, WithoutABackendTheStoreHoldsItsDefaultsAndANewInstallationId) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));
    ProgramRun run = install.start({"store", "state", "net 5000", "store", "state"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 5u) << run.log;

    // Right after start-up, before any reply: the records and the id are there.
    json early = run.answers[0];
    ASSERT_TRUE(isLowerCaseUuid(early["inst_id"])) << early;
    const std::string id = early["inst_id"];
    // Read before it is erased: the entry's value differs from the defaults, so only its length is
    // checked here.
    early.erase("inst_id");
    // The home page's chest asked for the last gift time: a new, protected entry.
    EXPECT_EQ(early["zp_lst_tcgi"]["lst_tm"].get<std::string>().size(), 44u) << early;
    early.erase("zp_lst_tcgi");
    EXPECT_EQ(early, kRecordDefaults);
    // No "net" has run yet, so the creation is still unanswered and the state is 3; the same field
    // reads 2 in the last answer.
    EXPECT_EQ(run.answers[1]["zpGlobal"]["installationSyncronizationState"], 3);

    // The failed creation leaves the id, a null object id and the FAILED state.
    json late = run.answers[3];
    EXPECT_EQ(late["inst_id"], id);
    // Needed before the null check: operator[] on a non-const json inserts a null for a missing
    // key, which would pass as a null object id.
    ASSERT_TRUE(late.contains("inst_oid"));
    EXPECT_TRUE(late["inst_oid"].is_null());
    const json& global = run.answers[4]["zpGlobal"];
    EXPECT_EQ(global["installationSyncronizationState"], 2);
    EXPECT_EQ(global["isIos"], false);
    EXPECT_EQ(global["playedTimes"], 0);
    EXPECT_EQ(global["currentLevel"], 1);
    EXPECT_EQ(global["playerIsPlaying"], false);
    // The creation's answer was flushed.
    EXPECT_EQ(install.savedStore(), late);

    const auto lines = logLines(run.log);
    int at = lineStartingWith(lines, "Running device: ");
    // Each search starts one line after the last hit, so the messages must come in this order. The
    // check at the top of the loop ends the test on a miss before a negative index is used as a
    // starting point.
    for (const std::string& next :
         {std::string("ZPGoogleAnalytics"),
          std::string("InitializeSync -> Synchronizing Installation"),
          "InitializeSync -> Synchronization first time with generated uuid: '" + id + "'",
          std::string("InitializeSync -> (2) Failed to syncronized Installation")}) {
        ASSERT_GE(at, 0) << run.log;
        at = lineStartingWith(lines, next, at + 1);
        EXPECT_GE(at, 0) << "missing in order: " << next << "\n" << run.log;
    }
    // No push registration after a failed sync.
    EXPECT_EQ(run.log.find("ZPPushNotificationManager"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(GameInstall::kMasterKey), std::string::npos);
    EXPECT_EQ(run.log.find(GameInstall::kRestKey), std::string::npos);
}

TEST(GameStartUp, UnsafeSettingsStopTheProgramWithExitCodeTwo) {
    for (const auto& [member, value] : {std::pair{"restKey", "testRestKey\r\nX-Extra: 1"},
                                        std::pair{"parseRoot", "http://example.com/1/"}}) {
        GameInstall install("http://127.0.0.1:9/1/");
        // The input stream is a temporary that closes with this statement, so the file has been
        // read in full before the output stream below truncates it. Only one member changes per
        // round, which ties the refusal to that member.
        json settings = json::parse(std::ifstream(install.settingsFile()));
        settings["production"][member] = value;
        std::ofstream(install.settingsFile()) << settings.dump();
        ProgramRun run = install.start({"state"});
        EXPECT_EQ(run.exitCode, 2) << member;
        EXPECT_TRUE(run.answers.empty()) << member;
        EXPECT_NE(run.log.find("production." + std::string(member)), std::string::npos) << run.log;
    }
}

TEST(GameStartUp, TheSecondStartUpKeepsTheIdAndTheRecords) {
    platform::test::RefusingLoopbackPort backend;
    GameInstall install(backend.url("/1/"));
    ProgramRun first = install.start({"net 5000", "store"});
    ASSERT_EQ(first.exitCode, 0) << first.log;
    json saved = first.answers[1];
    // Values unlike the defaults, so that a second start-up that reset the records would show; the
    // 7 must also turn up as playedTimes.
    saved["max_score"] = 120;
    saved["p_times"] = 7;
    install.preset(saved);

    ProgramRun second = install.start({"net 5000", "store", "state"});
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(second.answers[1], saved);
    EXPECT_EQ(second.answers[2]["zpGlobal"]["playedTimes"], 7);
    // With an id in the store the sync asks the backend first instead of creating at once.
    EXPECT_EQ(second.log.find("first time"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("InitializeSync -> Synchronization failed"), std::string::npos)
        << second.log;
}

TEST(GameStartUp, ABrokenSettingsFileStopsTheProgram) {
    ScratchFolder dir;
    std::ofstream(dir.file("settings.json")) << R"({"production": {"appId": "x"}})";
    // With /dev/null as input the driver has no commands to wait for, so the test ends even if the
    // settings were accepted.
    ProgramRun run =
        ProgramRun::command(std::string(ZPCAT_EXE) + " --headless --data-dir " + dir.file("data") +
                            " --settings " + dir.file("settings.json") + " </dev/null");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log.find("'production.parseRoot' must be a text"), std::string::npos) << run.log;
}

}  // namespace
