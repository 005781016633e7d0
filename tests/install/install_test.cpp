#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProgramRun.h"
#include "platform/graphics/BitmapData.h"

namespace fs = std::filesystem;

namespace {

// Whether this machine lets a process see a private view of the folders (a user and mount
// namespace), so that the build and source trees can be hidden from the installed program.
bool canHideFolders() {
    return std::system("unshare --user --map-root-user --mount true >/dev/null 2>&1") == 0;
}

// The shell command run with the build and source trees covered by empty folders, when the
// machine allows it.
std::string withTreesHidden(const std::string& command) {
    if (!canHideFolders()) return command;
    return "unshare --user --map-root-user --mount sh -c 'mount -t tmpfs none " ZP_BUILD_DIR
           " && mount -t tmpfs none " ZP_SOURCE_DIR " && exec " +
           command + "'";
}

// The game installed into a scratch prefix, then moved elsewhere: an installed program must not
// depend on where it was first put.
class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchFolder;
        auto install = ProgramRun::command(std::string(ZP_CMAKE_COMMAND) + " --install " +
                                           ZP_BUILD_DIR + " --prefix " + scratch_->file("prefix"));
        installLog_ = new std::string(install.log);
        installed_ = install.exitCode == 0;
        if (installed_) fs::rename(scratch_->file("prefix"), scratch_->file("moved"));
    }
    static void TearDownTestSuite() {
        delete scratch_;
        delete installLog_;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << *installLog_; }

    static fs::path prefix() { return scratch_->path() / "moved"; }

    // Runs the installed program headless from a working folder of its own.
    ProgramRun runInstalled(const std::vector<std::string>& commands,
                            const std::string& extraArgs = "") {
        fs::create_directories(work.path() / "cwd");
        std::ofstream script(work.file("script"));
        for (const auto& c : commands) script << c << "\n";
        script.close();
        std::string program = (prefix() / "bin/zpcat").string() + " --headless --seed 3" +
                              " --data-dir " + work.file("data") + " --script " +
                              work.file("script") + " " + extraArgs;
        return ProgramRun::command("cd " + work.file("cwd") + " && " + withTreesHidden(program));
    }

    ScratchFolder work;
    static inline ScratchFolder* scratch_ = nullptr;
    static inline std::string* installLog_ = nullptr;
    static inline bool installed_ = false;
};

TEST_F(InstalledGame, LaysOutProgramContentDesktopEntryAndIcon) {
    const fs::path data = prefix() / "share/zpcat";
    for (const char* file :
         {"bin/zpcat", "share/zpcat/content/stage.json", "share/zpcat/content/fonts.json",
          "share/zpcat/content/art/characters/cat_skin1.svg",
          "share/zpcat/generated/fonts/Bada42_white.fnt",
          "share/zpcat/generated/sounds/snd_coin.wav", "share/applications/zpcat.desktop"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
    }
    EXPECT_NE(fs::status(prefix() / "bin/zpcat").permissions() & fs::perms::owner_exec,
              fs::perms::none);

    auto icon = platform::BitmapData::readPng(
        (prefix() / "share/icons/hicolor/256x256/apps/zpcat.png").string());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 256);
    EXPECT_EQ(icon->height(), 256);
    // The cat in the middle, transparent corners around it.
    EXPECT_EQ(icon->getPixel32(128, 128) >> 24, 0xffu);
    EXPECT_EQ(icon->getPixel32(0, 0) >> 24, 0u);
}

TEST_F(InstalledGame, DesktopEntryIsValid) {
    if (std::system("command -v desktop-file-validate >/dev/null") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    }
    // Its findings, warnings included, go to the log.
    auto check =
        ProgramRun::command("sh -c 'desktop-file-validate " +
                            (prefix() / "share/applications/zpcat.desktop").string() + " 1>&2'");
    EXPECT_EQ(check.exitCode, 0) << check.log;
    EXPECT_EQ(check.log, "");
}

TEST_F(InstalledGame, RunsFromItsPrefixWithTheBuildOutOfReach) {
    const std::string shot = work.file("home.png");
    auto run = runInstalled({"state", "shot " + shot, "quit"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 3u) << run.log;

    const std::string data = (prefix() / "share/zpcat").string();
    EXPECT_NE(run.log.find("Content folders: " + data + "/content, " + data + "/generated"),
              std::string::npos)
        << run.log;
    // Every clip, sound and font was found: nothing came from the build.
    EXPECT_NE(run.log.find(" clip classes, 0 problems"), std::string::npos) << run.log;
    EXPECT_EQ(run.answers[0]["menu"]["page"], 1) << run.answers[0].dump();

    auto picture = platform::BitmapData::readPng(shot);
    ASSERT_TRUE(picture) << run.log;
    EXPECT_EQ(picture->width(), 1136);
    EXPECT_EQ(picture->height(), 640);
}

TEST_F(InstalledGame, ContentOptionReplacesTheAuthoredFolderOnly) {
    const fs::path own = work.path() / "own";
    fs::create_directories(own);
    std::ofstream(own / "stage.json") << R"({"width": 320, "height": 200, "frameRate": 30})";
    auto run = runInstalled({"state"}, "--content " + own.string());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string data = (prefix() / "share/zpcat").string();
    EXPECT_NE(run.log.find("Content folders: " + own.string() + ", " + data + "/generated"),
              std::string::npos)
        << run.log;
}

}  // namespace
