#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "ProgramRun.h"
#include "platform/graphics/BitmapData.h"

namespace {

// The share of pixels whose colour differs by more than a little in any channel.
double differingShare(const platform::BitmapData& a, const platform::BitmapData& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 1;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                if (std::abs(static_cast<int>((p >> shift) & 0xff) -
                             static_cast<int>((q >> shift) & 0xff)) > 8) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

// The settings page after two notches of the wheel, drawn by the headless driver.
std::shared_ptr<platform::BitmapData> headlessSettings(const ScratchFolder& dir, int notches) {
    const std::string png = dir.file("headless" + std::to_string(notches) + ".png");
    std::ofstream(dir.file("script"))
        << "frames 60\ntap mess_zp.btn_home_settings\nframes 30\n"
        << "wheel 500 400 " << notches << "\nms 1000\nshot " << png << "\n";
    ProgramRun::command(std::string(ZPCAT_EXE) + " --headless --data-dir " +
                        dir.file("headless-data" + std::to_string(notches)) + " --script " +
                        dir.file("script"));
    return platform::BitmapData::readPng(png);
}

// The real window under a virtual X server, played with a real pointer and wheel.
TEST(DesktopWindow, TheMouseWheelScrollsTheSettingsBody) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh --tests installs it)";
    }
    ScratchFolder dir;
    const std::string shot = dir.file("window.png");
    std::ofstream(dir.file("play.sh"))
        << std::string(ZPCAT_EXE) << " --data-dir " << dir.file("data")
        << " --quit-after-frames 400 --window-shot " << shot << " &\n"
        << "pid=$!\n"
        << "win=$(xdotool search --sync --onlyvisible --name 'ZP Cat' | head -1)\n"
        << "sleep 1\n"
        // The home page's settings button, then the wheel over the body, two notches down.
        << "xdotool mousemove --window $win 783 459 click 1\n"
        << "sleep 1\n"
        << "xdotool mousemove --window $win 500 400 click 5 click 5\n"
        // Off every option, so that none is grown by the pointer.
        << "xdotool mousemove --window $win 1100 620\n"
        << "wait $pid\n";
    ProgramRun run = ProgramRun::command(
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' bash " +
        dir.file("play.sh"));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto window = platform::BitmapData::readPng(shot);
    ASSERT_TRUE(window) << run.log;

    const auto scrolled = headlessSettings(dir, 2);
    const auto unscrolled = headlessSettings(dir, 0);
    ASSERT_TRUE(scrolled && unscrolled);
    EXPECT_LT(differingShare(*window, *scrolled), 0.01);
    EXPECT_GT(differingShare(*window, *unscrolled), 0.1);
}

}  // namespace
