/*
 * Plays scripted games through the program and checks them from the state, page dumps and store it
 * answers with. Each test first builds the full list of commands, giving names to the ones whose
 * answers matter, then runs it once and looks the answers up by name. Nothing can therefore react
 * to an answer during the run: the waits in the script have to be long enough for each page or
 * count to be there when it is asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/RefusingLoopbackPort.h"
#include "DriverScript.h"
#include "GameInstall.h"

using nlohmann::json;

namespace {

// Lets the hero fall (or meet an enemy) until the run is no longer in play.
void dieAndWaitForTheContinueMenu(DriverScript& s, const std::string& name) {
    // With space up nothing makes the cat climb, so the 600 frames end in a death whether or not
    // an enemy comes first.
    s.add("keyup space");
    s.add("frames 600");
    s.add(name, "state");
    // "Game over" grows for 1 s and shrinks for 0.5 s before the continue menu comes.
    s.add("ms 1600");
    // The two answers are found later as "first death" and "first death menu", so each call needs
    // a name of its own.
    s.add(name + " menu", "dump continueGameMenu");
}

TEST(WholeRun, FromTheStartButtonThroughAContinueToTheEndOfGamePage) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));

    DriverScript s;
    s.add("frames 90");
    s.add("start", "tap mess_zp.btn_home_start");
    s.add("started", "state");
    // Each count shows for a second; look 0.3 s into each.
    s.add("ms 300");
    for (const char* shown : {"3", "2", "1", "Go!!"}) {
        // The text is made a std::string because comparing two char pointers would compare
        // addresses. The first count needs no further wait, so the looks fall at 0.3, 1.3, 2.3 and
        // 3.3 s.
        if (std::string(shown) != "3") s.add("ms 1000");
        s.add(shown, "dump info_zp");
    }
    s.add("playing", "state");
    s.add("keydown space");
    s.add("frames 30");
    s.add("holding", "state");
    s.add("keyup space");
    s.add("released", "state");
    s.add("key 1");
    s.add("shot", "state");
    s.add("key 2");
    s.add("magnet", "state");
    dieAndWaitForTheContinueMenu(s, "first death");
    s.add("tap continueGameMenu.btnContinueUsingLife");
    s.add("continued", "state");
    // The continued run counts down again, so its timers are looked at only after the three
    // one-second numbers have passed.
    s.add("ms 3100");
    s.add("playing again", "state");
    dieAndWaitForTheContinueMenu(s, "second death");
    s.add("tap continueGameMenu.btnCloseGameSession");
    s.add("closed", "state");
    s.add("store", "store");
    s.add("panel", "dump mess_zp.scorePanel");

    ProgramRun run = install.start(s.commands());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // One answer for each command is what lets a command's index serve as the index of its answer
    // below.
    ASSERT_EQ(run.answers.size(), s.commands().size()) << run.log;
    auto answer = [&](const std::string& name) -> const json& {
        return run.answers.at(s.indexOf(name));
    };

    EXPECT_EQ(answer("start")["target"], "btn_home_start");
    EXPECT_EQ(answer("started")["zpGlobal"]["playerIsPlaying"], true);
    EXPECT_EQ(answer("started")["zpGlobal"]["playedTimes"], 1);
    EXPECT_EQ(answer("started")["menu"]["visible"], false);
    for (const char* shown : {"3", "2", "1", "Go!!"}) {
        EXPECT_EQ(answer(shown)["text"], shown);
        EXPECT_EQ(answer(shown)["visible"], true) << shown;
    }

    const json& playing = answer("playing");
    EXPECT_EQ(playing["zpGameVars"]["timers"]["enemy1"]["running"], true);
    EXPECT_EQ(playing["counts"]["bullets"], 15);

    // Space held: the cat climbs and tilts nose-up; let go, the hold flag clears.
    EXPECT_EQ(answer("holding")["zpGameVars"]["mouse_down"], true);
    // 160 is the height the run starts from, and y grows downwards, so a climb makes it smaller.
    EXPECT_LT(answer("holding")["hero"]["y"].get<double>(), 160);
    EXPECT_LT(answer("holding")["hero"]["rotation"].get<double>(), 0);
    EXPECT_EQ(answer("released")["zpGameVars"]["mouse_down"], false);

    // Key 1 fires weapon 0 for one bullet; key 2 spends a magnet and switches it on.
    EXPECT_EQ(answer("shot")["counts"]["bullets"], 14);
    // The list holds the bullet in flight, while the count above is the stock left, down from 15.
    EXPECT_EQ(answer("shot")["zpGameVars"]["lists"]["bullets"], 1);
    EXPECT_EQ(answer("magnet")["counts"]["magnets"], 2);
    EXPECT_EQ(answer("magnet")["powers"]["magnet"], true);
    EXPECT_EQ(answer("magnet")["fingers"][1]["reloading"], true);

    EXPECT_EQ(answer("first death")["zpGlobal"]["playerIsPlaying"], false);
    EXPECT_EQ(answer("first death menu")["visible"], true);
    // One life is on offer here; continuing spends it, so the state after it has 0 and the second
    // menu shows "0".
    EXPECT_EQ(textOf(answer("first death menu"), "lblLifeLeft"), "1");

    // The first-time life is spent; the run counts down again from where it was.
    const json& continued = answer("continued");
    EXPECT_EQ(continued["counts"]["lives"], 0);
    EXPECT_EQ(continued["zpGlobal"]["playerIsPlaying"], true);
    EXPECT_EQ(continued["hero"]["y"], 160);
    EXPECT_EQ(continued["zpGameVars"]["lists"]["enemy1"], 0);
    // Continuing is part of the same game: the count of played games stays 1, here as in the store
    // and on the panel.
    EXPECT_EQ(continued["zpGlobal"]["playedTimes"], 1);
    EXPECT_EQ(answer("playing again")["zpGameVars"]["timers"]["enemy2"]["running"], true);

    EXPECT_EQ(answer("second death")["zpGlobal"]["playerIsPlaying"], false);
    EXPECT_EQ(textOf(answer("second death menu"), "lblLifeLeft"), "0");

    const json& closed = answer("closed");
    EXPECT_EQ(closed["menu"]["page"], 2);
    EXPECT_EQ(closed["menu"]["visible"], true);
    // How far the cat gets is not fixed in the test, so the final state supplies the score and
    // meters that the store, the saved file and the panel must agree with.
    const int score = closed["zpGlobal"]["playerScore"];
    const int meters = closed["zpGlobal"]["traveledMeters"];
    // Without this, a distance that was never counted would still match a stored 0.
    EXPECT_GT(meters, 0);

    const json& store = answer("store");
    EXPECT_EQ(store["p_times"], 1);
    EXPECT_EQ(store["max_score"], score);
    EXPECT_EQ(store["max_meters"], meters);
    EXPECT_GE(store["max_av_enemy1"].get<int>(), 0);
    // What the program left on disk is what it showed.
    const json saved = install.savedStore();
    EXPECT_EQ(saved["p_times"], 1);
    EXPECT_EQ(saved["max_meters"], meters);

    const json& panel = answer("panel");
    EXPECT_EQ(textOf(panel, "txt_score"), "Score: " + std::to_string(score));
    // This is the first game of the install, so its score is the high score as well.
    EXPECT_EQ(textOf(panel, "txt_high_score"), "High score: " + std::to_string(score));
    EXPECT_EQ(textOf(panel, "txt_played_times"), "Played games: 1");
}

TEST(WholeRun, POrEscapePausesAndResumesAndSpaceDoesNotSteerWhilePaused) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));
    DriverScript s;
    s.add("tap mess_zp.btn_home_start");
    s.add("ms 3100");
    s.add("key p");
    s.add("paused", "state");
    s.add("pause menu", "dump pauseMenu");
    s.add("keydown space");
    s.add("held while paused", "state");
    // Space is let go before the game resumes, so the resumed run does not begin with the key
    // held.
    s.add("keyup space");
    s.add("key escape");
    s.add("resumed", "state");
    s.add("resumed pause menu", "dump pauseMenu");
    // The same key that just resumed the game now pauses it, which shows that escape works both
    // ways.
    s.add("key escape");
    s.add("paused again", "state");

    ProgramRun run = install.start(s.commands());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), s.commands().size()) << run.log;
    auto answer = [&](const std::string& name) -> const json& {
        return run.answers.at(s.indexOf(name));
    };
    EXPECT_EQ(answer("paused")["zpGlobal"]["game_paused"], true);
    EXPECT_EQ(answer("pause menu")["visible"], true);
    // In a run that is not paused the same key press sets this flag, as "holding" shows in the
    // test above.
    EXPECT_EQ(answer("held while paused")["zpGameVars"]["mouse_down"], false);
    EXPECT_EQ(answer("resumed")["zpGlobal"]["game_paused"], false);
    EXPECT_EQ(answer("resumed pause menu")["visible"], false);
    EXPECT_EQ(answer("paused again")["zpGlobal"]["game_paused"], true);
}

}  // namespace
