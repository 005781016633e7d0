/*
 * Plays one run from a script that presses and lets go of space in a fixed rhythm and asks for the
 * state after each frame, then checks which enemy the game names when play ends. The whole script
 * runs first and the answers are read afterwards, answer i belonging to command i. While play goes
 * on no enemy may be named as touching; in the first state after it, the named one must agree with
 * the test's own box check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/RefusingLoopbackPort.h"
#include "GameInstall.h"

using nlohmann::json;

namespace {

// The comparisons are strict, so boxes that only share an edge do not overlap: x 0 with width 10
// against x 10 fails on 10 < 10.
bool overlap(const json& a, const json& b) {
    return a["x"].get<double>() < b["x"].get<double>() + b["width"].get<double>() &&
           b["x"].get<double>() < a["x"].get<double>() + a["width"].get<double>() &&
           a["y"].get<double>() < b["y"].get<double>() + b["height"].get<double>() &&
           b["y"].get<double>() < a["y"].get<double>() + a["height"].get<double>();
}

// The cat hovers in the middle band, where enemies of kind 1 aim, until one meets it.
TEST(RunEnemies, StateNamesTheEnemyThatTouchesTheHitBoxAndTheThemeCommandChoosesTheWorld) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));
    std::vector<std::string> script = {"theme 2", "theme x", "frames 90",
                                       "tap mess_zp.btn_home_start", "ms 3100"};
    // The setup commands fill answers 0 to 4, so the search for the death starts at 5.
    const std::size_t firstFrame = script.size();
    for (int i = 0; i < 2400; ++i) {
        // Space is down for 9 frames of every 24 and up for the other 15, which keeps the cat from
        // steadily climbing or falling.
        if (i % 24 == 0) script.push_back("keydown space");
        if (i % 24 == 9) script.push_back("keyup space");
        script.push_back("frames 1");
        script.push_back("state");
    }
    ProgramRun run = install.start(script);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), script.size()) << run.log;
    EXPECT_EQ(run.answers[0]["theme"], 2);
    EXPECT_EQ(run.answers[0]["stored"], true);
    EXPECT_TRUE(run.answers[1].contains("error"));

    bool sawEnemies = false;
    for (std::size_t i = firstFrame; i < script.size(); ++i) {
        if (script[i] != "state") continue;
        const json& state = run.answers[i];
        const json& hit = state["hero"]["hit"];
        const json& enemies = state["enemies"];
        sawEnemies = sawEnemies || !enemies.empty();
        if (state["zpGlobal"]["playerIsPlaying"] == true) {
            // While the run goes on, nothing touches the hit box.
            ASSERT_TRUE(state["hero"]["touching"].is_null()) << "answer " << i;
            continue;
        }
        // The frame of the death: the first enemy in the loop's order whose box overlaps.
        ASSERT_TRUE(state["hero"]["touching"].is_string()) << "a fall, not a collision";
        json firstOverlapping;
        for (const json& e : enemies) {
            if (overlap(e["box"], hit)) {
                firstOverlapping = e;
                break;
            }
        }
        ASSERT_FALSE(firstOverlapping.is_null());
        EXPECT_EQ(state["hero"]["touching"], firstOverlapping["path"]);
        EXPECT_EQ(state["theme"], 2);
        return;
    }
    // Reached only if play never stopped; this tells a run in which no enemy appeared from one in
    // which the cat missed them.
    EXPECT_TRUE(sawEnemies);
    FAIL() << "the cat met no enemy";
}

}  // namespace
