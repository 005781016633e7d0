#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramRun.h"

namespace {

// Online play on a port where nothing listens, so the sync fails at once in both runs and no
// backend's answers differ between them.
void writeOfflineSettings(const std::string& file) {
    const nlohmann::json backend = {{"parseRoot", "http://127.0.0.1:1/1/"},
                                    {"appId", "tccC0S2rlCyfBAki1F49Fs4aKE10WxUkVJ72pVGr"},
                                    {"restKey", "vBiuuYN1EmBSOVo3mA8kA1tba4DEs5BKgiSgdYZZ"}};
    std::ofstream(file) << nlohmann::json{
        {"production", backend},
        {"development", backend},
        {"analyticsTrackingId", "UA-00000000-1"},
        {"iosLeaderboardId", "com.example.zpcat.highscore"},
        {"pushSenderId", "000000000000"},
        {"keyAffixes", {{"affix1", "HvFUaaBR"}, {"affix2", "NldZAlRu"}, {"affix3", "U7tjx6Tnrf"}}}};
}

// Both stores hold the same members and values; an encrypted value is written with a fresh
// random IV each time, so two texts of one value differ and are compared by what they read
// back as (the caller's business); here they only have to be ciphertexts in both.
void expectSameStore(const nlohmann::json& a, const nlohmann::json& b, const std::string& at) {
    if (a.is_object() && b.is_object()) {
        ASSERT_EQ(a.size(), b.size()) << at;
        for (const auto& [key, value] : a.items()) {
            ASSERT_TRUE(b.contains(key)) << at << "." << key;
            expectSameStore(value, b[key], at + "." + key);
        }
        return;
    }
    if (a.is_string() && b.is_string() && a != b) {
        // Base64 of a 16-byte IV and at least one 16-byte block.
        EXPECT_GE(a.get<std::string>().size(), 44u) << at << ": " << a << " / " << b;
        EXPECT_EQ(a.get<std::string>().size(), b.get<std::string>().size()) << at;
        return;
    }
    EXPECT_EQ(a, b) << at;
}

// What the game reads back from a data folder: the encrypted item counts, theme and skin.
nlohmann::json storedValues(const ScratchFolder& dir, const std::string& data) {
    std::ofstream(dir.file("read-back")) << "state\n";
    auto run = ProgramRun::command(std::string(ZPCAT_EXE) + " --headless --seed 1 --settings " +
                                   dir.file("settings.json") + " --data-dir " + data +
                                   " --script " + dir.file("read-back"));
    if (run.answers.size() != 1) return nullptr;
    const auto& state = run.answers[0];
    return {{"counts", state["counts"]}, {"theme", state["theme"]}, {"skin", state["skin"]}};
}

}  // namespace

// A window session under a virtual X server, played with a real pointer and keyboard and
// recorded, replays headless to the same state and the same saved data.
TEST(SessionReplay, ARecordedWindowSessionReplaysToTheSameStateAndStore) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh --tests installs it)";
    }
    ScratchFolder dir;
    namespace fs = std::filesystem;
    writeOfflineSettings(dir.file("settings.json"));
    const std::string exe = ZPCAT_EXE;
    const std::string common = " --settings " + dir.file("settings.json") + " --data-dir ";
    // A player's data folder as it was when the session began: the replay starts from a copy.
    std::ofstream(dir.file("first")) << "frames 10\n";
    ProgramRun::command(exe + " --headless --seed 1" + common + dir.file("start") + " --script " +
                        dir.file("first"));
    ASSERT_TRUE(fs::exists(dir.file("start/game.json")));
    fs::copy(dir.file("start"), dir.file("window"), fs::copy_options::recursive);
    fs::copy(dir.file("start"), dir.file("replay"), fs::copy_options::recursive);

    const std::string script = dir.file("session.txt");
    std::ofstream(dir.file("play.sh"))
        << exe << common << dir.file("window") << " --record " << script
        << " --quit-after-frames 500 &\n"
        << "pid=$!\n"
        << "win=$(xdotool search --sync --onlyvisible --name 'ZP Cat' | head -1)\n"
        << "sleep 1\n"
        // The home page's play button; after the count-down a finger held on the playfield and
        // let go, the weapon's key, and the climb key held.
        << "xdotool mousemove --window $win 568 320 click 1\n"
        << "sleep 4\n"
        << "xdotool mousemove --window $win 300 300 mousedown 1\n"
        << "sleep 0.6\n"
        << "xdotool mouseup 1 key 1\n"
        << "sleep 0.3\n"
        << "xdotool keydown space\n"
        << "sleep 0.5\n"
        << "xdotool keyup space\n"
        << "wait $pid\n";
    const auto window = ProgramRun::command(
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' bash " +
        dir.file("play.sh"));
    ASSERT_EQ(window.exitCode, 0) << window.log;
    const std::string recorded = readAll(script);
    for (const char* line : {"\nversion ", "\nseed ", "\nunixtime ", "\ndown 0 568 320\n",
                             "\nkeydown 1\n", "\nkeydown space\n", "\nkeyup space\n"}) {
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;
    }
    const std::string marker = "# The window session ended in this state:\n# ";
    const auto ended = recorded.find(marker);
    ASSERT_NE(ended, std::string::npos) << recorded;
    const auto windowState = nlohmann::json::parse(recorded.substr(
        ended + marker.size(), recorded.find('\n', ended + marker.size()) - ended - marker.size()));
    // The click on the play button started a run.
    EXPECT_EQ(windowState["zpGlobal"]["playedTimes"], 1) << windowState;

    const auto replay = ProgramRun::command(exe + " --headless" + common + dir.file("replay") +
                                            " --script " + script);
    ASSERT_EQ(replay.exitCode, 0) << replay.log;
    ASSERT_FALSE(replay.answers.empty());
    EXPECT_EQ(replay.answers.back(), windowState);

    EXPECT_EQ(readAll(dir.file("replay/analytics.jsonl")),
              readAll(dir.file("window/analytics.jsonl")));
    expectSameStore(nlohmann::json::parse(readAll(dir.file("replay/game.json"))),
                    nlohmann::json::parse(readAll(dir.file("window/game.json"))), "game");
    EXPECT_EQ(storedValues(dir, dir.file("replay")), storedValues(dir, dir.file("window")));
}
