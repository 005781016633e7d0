#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "platform/graphics/BitmapData.h"

// The real window path: SDL window, event loop, presenting frames, under a virtual X server.
TEST(DesktopWindow, RunsTheStageInAWindowUnderXvfb) {
    ScratchFolder dir;
    std::string png = dir.file("window.png");
    // The X server's GL driver is loaded and unloaded by SDL and keeps allocations the leak
    // checker cannot name; the headless runs check our own code for leaks.
    auto run =
        ProgramRun::command("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' " +
                            std::string(ZPCAT_EXE) + " --test-stage --data-dir " +
                            dir.file("data") + " --quit-after-frames 90 --window-shot " + png);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    auto shot = platform::BitmapData::readPng(png);
    ASSERT_TRUE(shot) << run.log;
    // The window opens at the stage's size, so the stage fills it.
    EXPECT_EQ(shot->width(), 1136);
    EXPECT_EQ(shot->height(), 640);
    EXPECT_EQ(shot->getPixel32(1100, 300) & 0xffffff, 0x87ceebu);
}
