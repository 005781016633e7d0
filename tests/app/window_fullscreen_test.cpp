#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "ProgramRun.h"
#include "platform/graphics/BitmapData.h"

namespace {

// The X server's GL driver is loaded and unloaded by SDL and keeps allocations the leak checker
// cannot name; the headless runs check our own code for leaks.
const std::string kUnderXvfb =
    "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' bash ";

// Starts a window manager and waits (up to 5 s) until it has taken the screen.
const std::string kStartWindowManager =
    "openbox >/dev/null 2>&1 &\n"
    "for i in $(seq 50); do\n"
    "  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && break\n"
    "  sleep 0.1\n"
    "done\n";

// A shell script that starts a window manager and the game on its test stage, then runs `steps`
// against the window `$win`; `size W H STEP` waits (up to 5 s) for the window to be W x H and
// prints the size it has as a JSON line. SIGTERM closes the game as closing the window would.
std::string playScript(const ScratchFolder& dir, const std::string& steps) {
    return kStartWindowManager + std::string(ZPCAT_EXE) + " --test-stage --data-dir " +
           dir.file("data") + " --quit-after-frames 3000 --window-shot " + dir.file("window.png") +
           " &\n" +
           "pid=$!\n"
           "win=$(timeout 20 xdotool search --sync --onlyvisible --name 'ZP Cat' | head -1)\n"
           "size() {\n"
           "  for i in $(seq 50); do\n"
           "    eval $(xdotool getwindowgeometry --shell $win)\n"
           "    [ \"$WIDTH\" = $1 ] && [ \"$HEIGHT\" = $2 ] && break\n"
           "    sleep 0.1\n"
           "  done\n"
           "  echo \"{\\\"step\\\": \\\"$3\\\", \\\"width\\\": $WIDTH, \\\"height\\\": $HEIGHT}\"\n"
           "}\n" +
           steps + "kill -TERM $pid\nwait $pid\n";
}

// The game alone for a second, with `args`; the size of the window it showed.
std::string shownSize(const ScratchFolder& dir, const std::string& args, std::string& log) {
    const std::string png = dir.file("shown.png");
    std::filesystem::remove(png);
    std::ofstream(dir.file("show.sh"))
        << kStartWindowManager << ZPCAT_EXE << " --test-stage --data-dir " << dir.file("data")
        << " --log " << dir.file("log") << " --quit-after-frames 60 --window-shot " << png << " "
        << args << "\n";
    ProgramRun run = ProgramRun::command(kUnderXvfb + dir.file("show.sh"));
    std::ifstream in(dir.file("log"));
    log.assign(std::istreambuf_iterator<char>(in), {});
    const auto shot = platform::BitmapData::readPng(png);
    if (run.exitCode != 0 || !shot) return "no window (exit " + std::to_string(run.exitCode) + ")";
    return std::to_string(shot->width()) + "x" + std::to_string(shot->height());
}

// Fullscreen is the window manager's to grant: the tests run one, as a desktop has.
class DesktopWindowFullscreen : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"xdotool", "openbox"}) {
            if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str())) {
                GTEST_SKIP() << tool
                             << " is not installed (scripts/install-deps.sh --tests installs it)";
            }
        }
    }

    // Plays the steps against the window; the size the window had at each step, "WxH".
    std::map<std::string, std::string> play(const std::string& steps) {
        std::ofstream(dir.file("play.sh")) << playScript(dir, steps);
        ProgramRun run = ProgramRun::command(kUnderXvfb + dir.file("play.sh"));
        EXPECT_EQ(run.exitCode, 0) << run.log;
        std::map<std::string, std::string> sizes;
        for (const auto& line : run.answers) {
            if (line.is_object() && line.contains("step")) {
                sizes[line["step"]] = std::to_string(line["width"].get<int>()) + "x" +
                                      std::to_string(line["height"].get<int>());
            }
        }
        return sizes;
    }

    ScratchFolder dir;
};

using Sizes = std::map<std::string, std::string>;

TEST_F(DesktopWindowFullscreen, F11AndAltEnterSwitchToTheScreensSizeAndBack) {
    EXPECT_EQ(play("size 1136 640 opened\n"
                   "xdotool key F11\nsize 1280 800 f11\n"
                   "xdotool key F11\nsize 1136 640 f11-again\n"
                   "xdotool key alt+Return\nsize 1280 800 alt\n"
                   "xdotool key alt+Return\nsize 1136 640 back\n"),
              (Sizes{{"opened", "1136x640"},
                     {"f11", "1280x800"},
                     {"f11-again", "1136x640"},
                     {"alt", "1280x800"},
                     {"back", "1136x640"}}));
}

TEST_F(DesktopWindowFullscreen, ARestartOpensTheWindowAsTheLastRunLeftIt) {
    // Resized by the player, then left in fullscreen.
    EXPECT_EQ(play("xdotool windowsize $win 900 500\nsize 900 500 resized\n"
                   "xdotool key F11\nsize 1280 800 fullscreen\n"),
              (Sizes{{"resized", "900x500"}, {"fullscreen", "1280x800"}}));
    std::string log;
    EXPECT_EQ(shownSize(dir, "", log), "1280x800") << "fullscreen again\n" << log;
    // Out of fullscreen it has the size the player gave it.
    EXPECT_EQ(play("xdotool key F11\nsize 900 500 out\n"), (Sizes{{"out", "900x500"}}));
    EXPECT_EQ(shownSize(dir, "", log), "900x500") << log;
    // The command line wins, and is what the next start remembers.
    EXPECT_EQ(shownSize(dir, "--window-size 640x400", log), "640x400") << log;
    EXPECT_EQ(shownSize(dir, "", log), "640x400") << log;
    EXPECT_EQ(shownSize(dir, "--fullscreen", log), "1280x800") << log;

    // A damaged memory opens the window at the stage's size, and says why.
    std::ofstream(dir.file("data") + "/window.json")
        << R"({"width": 100000, "height": 0, "fullscreen": false})";
    EXPECT_EQ(shownSize(dir, "", log), "1136x640");
    EXPECT_NE(log.find("Window memory: ignoring the remembered size 100000 x 0"), std::string::npos)
        << log;
}

TEST(DesktopWindowOptions, ABadWindowSizeStopsTheProgramWithExitCodeTwo) {
    for (const char* size : {"0x0", "100000x600", "800", "wide"}) {
        ProgramRun run =
            ProgramRun::command(std::string(ZPCAT_EXE) + " --test-stage --window-size " + size);
        EXPECT_EQ(run.exitCode, 2) << size;
        EXPECT_NE(run.log.find("--window-size takes WIDTHxHEIGHT"), std::string::npos) << run.log;
    }
}

}  // namespace
