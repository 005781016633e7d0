/*
 * Runs the real program on a small content folder that the fixture writes afresh for each test,
 * and checks its answers, its log and the pictures it saves. Commands go in through a script file,
 * and each one's answer is found at the same index. One test may rewrite a content file before it
 * runs, since the program reads the folder only when started.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "platform/graphics/BitmapData.h"

namespace {

// A content folder of one two-page clip class that is also the stage's root.
class ContentProgram : public ::testing::Test {
protected:
    void SetUp() override {
        write("stage.json", R"({"width": 320, "height": 200, "frameRate": 30, "root": "Badge"})");
        write("sounds.json", "{}");
        write("fonts.json", "{}");
        // A 40 x 20 green bar, its registration point in the middle.
        write("art/test/bar.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-20 -10 40 20">)"
              R"(<rect x="-20" y="-10" width="40" height="20" fill="#00ff00"/></svg>)");
        write("clips/Badge.json", R"({"class": "Badge", "pages": 2, "children": [
            {"name": "bar", "class": "test/bar", "x": 100, "y": 50},
            {"name": "wide", "class": "test/bar", "pages": 2, "x": 100, "y": 50, "scaleX": 3}]})");
    }

    void write(const std::string& relative, const std::string& text) {
        std::filesystem::path path = content.path() / relative;
        // The relative paths have folders of their own, which the stream would not create.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    ProgramRun run(const std::vector<std::string>& commands) {
        std::ofstream script(dir.file("script"));
        for (const auto& c : commands) script << c << "\n";
        script.close();
        return ProgramRun::command(std::string(ZPCAT_EXE) + " --headless --seed 7 --data-dir " +
                                   dir.file("data") + " --content " + content.path().string() +
                                   " --script " + dir.file("script"));
    }

    // Content is kept apart from the script, the saved data and the pictures, so that the
    // program's output does not land among the files it loads.
    ScratchFolder content;
    ScratchFolder dir;
};

TEST_F(ContentProgram, RenderDrawsOneClassPageAloneSizedToItsBounds) {
    // The last three are wrong on purpose: a page past the second, an unknown class and a page
    // that is no number. Each must still get an answer, and the run must still end with 0.
    auto result =
        run({"render Badge 2 " + dir.file("p2.png"), "render Badge 0 " + dir.file("p0.png"),
             "render Badge 3 " + dir.file("p3.png"), "render Nobody 1 " + dir.file("x.png"),
             "render Badge one x.png"});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    // The indexes below rely on this count, so the test stops here if it is wrong.
    ASSERT_EQ(result.answers.size(), 5u) << result.log;

    // Page 2: the bar scaled three times spans 120 x 20, plus 8 pixels all round.
    EXPECT_EQ(result.answers[0]["render"], dir.file("p2.png"));
    // 120 + 2 * 8 = 136 wide and 20 + 2 * 8 = 36 high.
    EXPECT_EQ(result.answers[0]["width"], 136);
    EXPECT_EQ(result.answers[0]["height"], 36);
    auto page2 = platform::BitmapData::readPng(dir.file("p2.png"));
    ASSERT_TRUE(page2);
    EXPECT_EQ(page2->width(), 136);
    // The wide bar covers x 8 to 127, and row 18 is half way down. Both points lie near its ends,
    // where an unscaled bar, from 48 to 87, would not reach. The colour is opaque green, with
    // alpha in the top byte.
    EXPECT_EQ(page2->getPixel32(10, 18), 0xff00ff00u);
    EXPECT_EQ(page2->getPixel32(125, 18), 0xff00ff00u);
    // The margin shows the checkerboard: two greys that alternate.
    EXPECT_NE(page2->getPixel32(2, 2), page2->getPixel32(10, 2));

    // Page 0 is accepted and shows the plain bar alone: 40 + 16 = 56 by 20 + 16 = 36.
    EXPECT_EQ(result.answers[1]["width"], 56);
    EXPECT_EQ(result.answers[1]["height"], 36);
    EXPECT_TRUE(result.answers[2].contains("error"));
    EXPECT_TRUE(result.answers[3].contains("error"));
    EXPECT_TRUE(result.answers[4].contains("error"));
}

TEST_F(ContentProgram, ShowsTheAuthoredStageAndListsItsClasses) {
    auto result = run({"state", "dump", "classes", "shot " + dir.file("shot.png")});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    ASSERT_EQ(result.answers.size(), 4u) << result.log;
    EXPECT_EQ(result.answers[0]["frameRate"], 30);
    EXPECT_EQ(result.answers[1]["class"], "Badge");
    // The stage stands on its first page, so the child of page 2 is not in the dump.
    ASSERT_EQ(result.answers[1]["children"].size(), 1u);
    EXPECT_EQ(result.answers[1]["children"][0]["name"], "bar");
    EXPECT_EQ(result.answers[2]["classes"],
              nlohmann::json::parse(R"([{"class": "Badge", "pages": 2}])"));
    auto shot = platform::BitmapData::readPng(dir.file("shot.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 320);
    EXPECT_EQ(shot->height(), 200);
    // The bar's registration point is its middle, so its position on the stage is a green pixel.
    EXPECT_EQ(shot->getPixel32(100, 50), 0xff00ff00u);
}

TEST_F(ContentProgram, ContentProblemsAreLoggedAndTheRestShows) {
    // Replaces the fixture's class with one whose second child names art that does not exist.
    write("clips/Badge.json", R"({"class": "Badge", "children": [
        {"name": "bar", "class": "test/bar", "x": 100, "y": 50},
        {"name": "ghost", "class": "test/none"}]})");
    auto result = run({"dump"});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    // The message names the file, the child's path and the unknown name, while the exit code stays
    // 0.
    EXPECT_NE(result.log.find("Badge.json: Badge.ghost: unknown class or art name test/none"),
              std::string::npos)
        << result.log;
    ASSERT_EQ(result.answers.size(), 1u);
    // The child before the bad one is still made.
    EXPECT_EQ(result.answers[0]["children"][0]["name"], "bar");
}

}  // namespace
