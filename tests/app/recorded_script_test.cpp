/*
 * Checks how a script that records its version, seed and clock is replayed. The tests ask the
 * program for its version, write a script around it and run that headless. A matching recording
 * sets the seed and the clock, while a differing version or seed stops the run at that line with
 * exit code 3.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

std::string programVersion() {
    ScratchFolder dir;
    const std::string out = dir.file("version");
    // std::system hands back only a status, so the output goes through a file. Its second word is
    // the version; if nothing was printed the result is empty, which the first test rules out.
    std::system((std::string(ZPCAT_EXE) + " --version >" + out).c_str());
    std::ifstream in(out);
    std::string name, version;
    in >> name >> version;
    return version;
}

// The script's lines run headless on the test stage, with the extra options.
ProgramRun replay(const std::vector<std::string>& lines, const std::string& options) {
    ScratchFolder dir;
    std::ofstream script(dir.file("script"));
    for (const auto& line : lines) script << line << "\n";
    script.close();
    // No seed is passed here, which leaves the choice to the script unless options carries one.
    return ProgramRun::command(std::string(ZPCAT_EXE) + " --headless --test-stage --data-dir " +
                               dir.file("data") + " --script " + dir.file("script") + " " +
                               options);
}

}  // namespace

TEST(RecordedScript, StartsWithTheSeedAndWallClockItsFirstLinesRecord) {
    const std::string version = programVersion();
    ASSERT_FALSE(version.empty());
    auto run = replay(
        {"# a recorded session", "version " + version, "seed 99", "unixtime 1234.5", "state"}, "");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // Five lines give four answers, because the "#" line is a comment and gets none; the state is
    // therefore answer 3.
    ASSERT_EQ(run.answers.size(), 4u) << run.log;
    EXPECT_EQ(run.answers[0], (nlohmann::json{{"version", version}}));
    EXPECT_EQ(run.answers[1], (nlohmann::json{{"seed", 99}}));
    EXPECT_EQ(run.answers[3]["unixTime"], 1234.5);
    EXPECT_NE(run.log.find("Seed: 99"), std::string::npos) << run.log;
}

TEST(RecordedScript, AnotherVersionOrSeedIsRefusedAndNothingMoreRuns) {
    const std::string version = programVersion();
    struct Case {
        std::vector<std::string> lines;
        std::string options;
        std::string says;
        // The refusing line's answer is the last: the frames and the state after it never ran.
        std::size_t answers;
    };
    // The answer counts follow from the order of the lines: a wrong version stops at the first, a
    // wrong seed at the second, after the version was accepted.
    const std::vector<Case> cases = {
        {{"version 0.0.1-other", "frames 10", "state"},
         "",
         "the script was recorded by zpcat 0.0.1-other, this is zpcat " + version,
         1},
        // The command line's seed is the player's choice, but not the one the session ran with.
        {{"version " + version, "seed 5", "frames 10", "state"},
         "--seed 7",
         "the script ran with seed 5, this run has seed 7",
         2},
    };
    for (const auto& c : cases) {
        auto run = replay(c.lines, c.options);
        EXPECT_EQ(run.exitCode, 3) << c.says;
        ASSERT_EQ(run.answers.size(), c.answers) << c.says;
        const auto& refusal = run.answers.back();
        // The refusal must appear both in the answer and in the log.
        EXPECT_NE(refusal.value("error", "").find(c.says), std::string::npos) << refusal;
        EXPECT_NE(run.log.find(c.says), std::string::npos) << run.log;
    }
}
