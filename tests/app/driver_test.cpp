#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "platform/graphics/BitmapData.h"

using nlohmann::json;

namespace {

// The first child of `tree` (a dump) with that name.
const json* childNamed(const json& tree, const std::string& name) {
    for (const auto& c : tree["children"]) {
        if (c["name"] == name) return &c;
    }
    return nullptr;
}

}  // namespace

TEST(HeadlessDriver, FramesAndMillisecondsRunTheManualClockWithTimersInBetween) {
    auto run = ProgramRun::headless({"frames 60", "ms 2500", "state", "dump seconds",
                                     "unixtime 1700000000", "ms 500", "state"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 7u);
    EXPECT_NEAR(run.answers[0]["clock"].get<double>(), 1000, 1e-6);
    EXPECT_EQ(run.answers[0]["frames"], 60);
    const json& state = run.answers[2];
    EXPECT_NEAR(state["clock"].get<double>(), 3500, 1e-6);
    EXPECT_EQ(state["frames"], 210);
    EXPECT_EQ(state["frameRate"], 60);
    // The test stage's one-second timer has fired three times.
    EXPECT_EQ(run.answers[3]["text"], "3 s");
    // The wall clock can be set and moves with the manual clock.
    EXPECT_DOUBLE_EQ(run.answers[6]["unixTime"].get<double>(), 1700000000.5);
}

TEST(HeadlessDriver, TapByPathReachesTheButtonAndItsSoundIsRecorded) {
    auto run = ProgramRun::headless(
        {"frames 1", "tap button", "tap button", "dump taps", "sounds", "sounds"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 6u);
    EXPECT_EQ(run.answers[1]["target"], "button");
    EXPECT_EQ(run.answers[3]["text"], "taps: 2");
    const json& sounds = run.answers[4]["sounds"];
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["name"], "chime");
    EXPECT_DOUBLE_EQ(sounds[0]["volume"].get<double>(), 0.8);
    EXPECT_TRUE(run.answers[5]["sounds"].empty());  // only what came since the last ask
}

TEST(HeadlessDriver, PathStepsByPositionReachUnnamedChildren) {
    // The test stage's root: sky, sun, title, seconds, button (face, caption), taps, ...
    auto run = ProgramRun::headless({"dump", "dump #4", "tap #4.#1", "dump taps", "dump #4.#9",
                                     "dump #-1", "dump #4x", "wheel 568 320 -2.5"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 8u);
    EXPECT_EQ(run.answers[0]["children"][4]["name"], "button");
    EXPECT_EQ(run.answers[1]["name"], "button");
    // The caption passes the touch on to its button, so the tap counts.
    EXPECT_EQ(run.answers[2]["target"], "button");
    EXPECT_EQ(run.answers[3]["text"], "taps: 1");
    for (int i = 4; i < 7; ++i) EXPECT_TRUE(run.answers[i].contains("error")) << i;
    EXPECT_EQ(run.answers[7]["target"], "button");
    EXPECT_EQ(run.answers[7]["wheel"], json({568, 320, -2.5}));
}

TEST(HeadlessDriver, RawTouchPointsAndTapsAtStagePoints) {
    // The button lies at the stage's centre; a press that slides off it is no tap.
    auto run = ProgramRun::headless(
        {"down 0 568 320", "move 0 10 10", "up 0 10 10", "dump taps", "tap 568 320", "dump taps"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.answers[0]["target"], "button");
    EXPECT_EQ(run.answers[3]["text"], "taps: 0");
    EXPECT_EQ(run.answers[5]["text"], "taps: 1");
}

TEST(HeadlessDriver, BadCommandsAnswerAnErrorAndTheDriverGoesOn) {
    auto run = ProgramRun::headless(
        {"fly away", "tap no.such.thing", "frames many", "down 1 2", "dump nothing", "state"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(run.answers[i].contains("error")) << i;
    EXPECT_TRUE(run.answers[5].contains("clock"));
}

// Whatever a line holds, its answer is one JSON object and the driver stays responsive; a bad
// number is an error, never a hang, a crash or a command that silently does nothing.
TEST(HeadlessDriver, EveryBadNumberOrByteAnswersAnErrorInValidJson) {
    const std::vector<std::string> bad = {
        "\xff",
        "frames \xfe\xff",
        "tap \xc3",
        "ms nan",
        "ms inf",
        "ms -inf",
        "ms 1e300",
        "frames 1e18",
        "frames 2.5",
        "frames -1",
        "frames nan",
        "unixtime nan",
        "unixtime inf",
        "down 1e300 1 1",
        "up 1 nan 0",
        "tap inf 3",
        "render x 1e300 f",
        "render x nan f",
        "net nan",
        "net 1e300",
        "native a b " + std::string(100000, '[') + std::string(100000, ']')};
    std::vector<std::string> script = bad;
    script.push_back("frames 2");
    auto run = ProgramRun::headless(script);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), bad.size() + 1);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_TRUE(run.answers[i].is_object() && run.answers[i].contains("error"))
            << "line " << i << ": " << run.answers[i].dump();
    }
    EXPECT_EQ(run.answers.back()["frames"], 2) << "no bad line ran any frame";
}

TEST(HeadlessDriver, BackKeyQuitsAndActivationIsReported) {
    auto run = ProgramRun::headless({"deactivate", "activate", "key back", "state"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 3u);  // nothing after the quit
    EXPECT_EQ(run.answers[0]["active"], false);
    EXPECT_EQ(run.answers[1]["active"], true);
    EXPECT_EQ(run.answers[2]["quit"], true);
}

TEST(HeadlessDriver, ShotWritesThePictureOfTheStage) {
    ScratchFolder dir;
    std::string png = dir.file("stage.png");
    auto run = ProgramRun::headless({"frames 120", "shot " + png, "dump"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.answers[1]["shot"], png);
    auto picture = platform::BitmapData::readPng(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1136);
    EXPECT_EQ(picture->height(), 640);
    // Sky at the top right, grass at the bottom right.
    EXPECT_EQ(picture->getPixel32(1100, 300) & 0xffffff, 0x87ceebu);
    EXPECT_EQ(picture->getPixel32(1100, 600) & 0xffffff, 0x6ab04cu);
    const json& tree = run.answers[2];
    ASSERT_TRUE(childNamed(tree, "blinker"));
    EXPECT_EQ((*childNamed(tree, "blinker"))["pages"], 4);
}

TEST(HeadlessDriver, TheWallClockCanStartAtAGivenUnixTime) {
    auto run = ProgramRun::headless({"state", "ms 1500", "state"}, {"--unixtime", "1700000000.25"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_DOUBLE_EQ(run.answers[0]["unixTime"].get<double>(), 1700000000.25);
    EXPECT_NEAR(run.answers[2]["unixTime"].get<double>(), 1700000001.75, 1e-3);

    auto refused = ProgramRun::headless({"state"}, {"--unixtime", "soon"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.log.find("--unixtime takes seconds, not soon"), std::string::npos);
}

TEST(HeadlessDriver, GapMeasuresTheSkyBetweenTwoObjectsDrawnAlone) {
    ScratchFolder dir;
    const std::string png = dir.file("gap.png");
    // Before the first frame the sun stands unturned: the tip of its right arm, (210, 148), is
    // nearest to the button's rounded top-left corner, whose outline (radius 24 plus half the
    // 5 px line) is centred on (462, 299): 293.8 - 26.5 px apart.
    auto run = ProgramRun::headless(
        {"gap sun button " + png, "gap sun sun", "dump #0", "gap sun #99", "gap sun"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 5u);
    EXPECT_NEAR(run.answers[0]["gap"].get<double>(), 267.3, 1.5);
    EXPECT_EQ(run.answers[0]["file"], png);
    auto picture = platform::BitmapData::readPng(png);
    ASSERT_TRUE(picture);
    // Cut to both objects and a margin of 16 px: from the sun's left (70) to the button's right.
    EXPECT_NEAR(picture->width(), 438 + 260 + 2.5 - 70 + 32, 2);
    EXPECT_DOUBLE_EQ(run.answers[1]["gap"].get<double>(), 0);
    // "#N" names a child by its index: the sky is the bottom child of the test stage.
    EXPECT_EQ(run.answers[2]["x"], 0);
    EXPECT_TRUE(run.answers[2]["children"].is_null());
    EXPECT_TRUE(run.answers[3].contains("error"));
    EXPECT_TRUE(run.answers[4].contains("error"));
}
