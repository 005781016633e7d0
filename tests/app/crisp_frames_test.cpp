// The frame drawn at the size it is shown: at twice the stage's size it holds the same picture
// as at 1x, with edges as sharp in its own pixels; in a window of any size it fills the
// letterboxed part and leaves black bars around it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "ProgramRun.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/Letterbox.h"

namespace {

using platform::BitmapData;

double luma(std::uint32_t argb) {
    return 0.299 * ((argb >> 16) & 0xff) + 0.587 * ((argb >> 8) & 0xff) + 0.114 * (argb & 0xff);
}

// The squared steps of brightness between neighbouring pixels, per row and per column. An edge
// drawn one pixel wide adds its full step squared, the same edge spread over two pixels half
// that: at any scale the measure per line stays the same when the edges stay one pixel wide.
double edgeEnergy(const BitmapData& image) {
    double across = 0, down = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            double here = luma(image.getPixel32(x, y));
            if (x + 1 < image.width())
                across += std::pow(luma(image.getPixel32(x + 1, y)) - here, 2);
            if (y + 1 < image.height())
                down += std::pow(luma(image.getPixel32(x, y + 1)) - here, 2);
        }
    }
    return across / image.height() + down / image.width();
}

// Each pixel the mean of a 2 x 2 block.
std::shared_ptr<BitmapData> halved(const BitmapData& image) {
    auto half = std::make_shared<BitmapData>(image.width() / 2, image.height() / 2, false);
    for (int y = 0; y < half->height(); ++y) {
        for (int x = 0; x < half->width(); ++x) {
            std::uint32_t out = 0xff000000;
            for (int shift = 0; shift < 24; shift += 8) {
                unsigned sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        sum += (image.getPixel32(2 * x + dx, 2 * y + dy) >> shift) & 0xff;
                    }
                }
                out |= ((sum + 2) / 4) << shift;
            }
            half->setPixel32(x, y, out);
        }
    }
    return half;
}

// The mean difference of the colour channels, 0 to 255.
double meanDifference(const BitmapData& a, const BitmapData& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (int shift = 0; shift < 24; shift += 8) {
                total += std::abs(int((a.getPixel32(x, y) >> shift) & 0xff) -
                                  int((b.getPixel32(x, y) >> shift) & 0xff));
            }
        }
    }
    return total / (3.0 * a.width() * a.height());
}

struct DriverShots {
    std::shared_ptr<BitmapData> single, doubled;
};

// The same frame of the game shot by the driver at 1x and at 2x, after the commands.
DriverShots driverShots(const ScratchFolder& dir, const std::string& name,
                        const std::vector<std::string>& before) {
    std::ofstream script(dir.file(name + ".script"));
    for (const std::string& command : before) script << command << "\n";
    script << "shot " << dir.file(name + "1.png") << "\nshot " << dir.file(name + "2.png")
           << " 2\n";
    script.close();
    ProgramRun run =
        ProgramRun::command(std::string(ZPCAT_EXE) + " --headless --data-dir " +
                            dir.file(name + "-data") + " --script " + dir.file(name + ".script"));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    for (const auto& answer : run.answers) EXPECT_FALSE(answer.contains("error")) << answer;
    return {BitmapData::readPng(dir.file(name + "1.png")),
            BitmapData::readPng(dir.file(name + "2.png"))};
}

class CrispAtTwice : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(CrispAtTwice, TheDoubleShotIsTheSinglePictureWithEdgesAsSharp) {
    ScratchFolder dir;
    DriverShots shots = driverShots(dir, "page", GetParam());
    ASSERT_TRUE(shots.single && shots.doubled);
    ASSERT_EQ(shots.single->width(), 1136);
    ASSERT_EQ(shots.doubled->width(), 2272);
    ASSERT_EQ(shots.doubled->height(), 1280);

    // The same picture: halved, the 2x shot is the 1x one but for edges that land half a
    // pixel apart.
    const double difference = meanDifference(*halved(*shots.doubled), *shots.single);
    EXPECT_LT(difference, 2.5);

    // As sharp in its own pixels; the 1x frame stretched to 2x, as windows showed it before,
    // has edges twice as wide and about half the energy, which the measure must tell apart.
    BitmapData stretched(2272, 1280, false);
    stretched.draw(*shots.single, platform::Matrix::scaling(2, 2), nullptr, true);
    const double single = edgeEnergy(*shots.single);
    EXPECT_GT(edgeEnergy(*shots.doubled), 0.8 * single);
    EXPECT_LT(edgeEnergy(stretched), 0.65 * single);
    std::printf(
        "2x halved against 1x: %.2f; edge energy per line: 1x %.0f, 2x %.0f, 1x "
        "stretched %.0f\n",
        difference, single, edgeEnergy(*shots.doubled), edgeEnergy(stretched));
}

INSTANTIATE_TEST_SUITE_P(Pages, CrispAtTwice,
                         ::testing::Values(
                             // The home page: the title, buttons and the cat, all vector art.
                             std::vector<std::string>{"frames 90"},
                             // A run under way: the counters of the bar are bitmap-font text.
                             std::vector<std::string>{"frames 60", "tap mess_zp.btn_home_start",
                                                      "frames 240"}));

TEST(DriverShot, RefusesAScaleOutOfRange) {
    ScratchFolder dir;
    for (const char* scale : {"0", "0.1", "5", "x", "nan"}) {
        ProgramRun run = ProgramRun::headless({"shot " + dir.file("a.png") + " " + scale});
        ASSERT_EQ(run.answers.size(), 1u) << scale;
        EXPECT_TRUE(run.answers[0].contains("error")) << scale;
    }
    ProgramRun run = ProgramRun::headless({"shot " + dir.file("a.png") + " 0.5"});
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0].value("width", 0), 568);
    EXPECT_EQ(run.answers[0].value("height", 0), 320);
}

// The real window under a virtual X server, opened at the sizes of a 1x, a 1080p, a 2x and an
// odd window.
struct WindowSize {
    int width, height;
};

class WindowAtSize : public ::testing::TestWithParam<WindowSize> {};

TEST_P(WindowAtSize, FillsTheLetterboxAndLeavesBlackBars) {
    const auto [width, height] = GetParam();
    ScratchFolder dir;
    const std::string shot = dir.file("window.png");
    ProgramRun run = ProgramRun::command(
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 2400x1400x24' " +
        std::string(ZPCAT_EXE) + " --data-dir " + dir.file("data") + " --window-size " +
        std::to_string(width) + "x" + std::to_string(height) +
        " --quit-after-frames 150 --window-shot " + shot);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto window = BitmapData::readPng(shot);
    ASSERT_TRUE(window) << run.log;
    ASSERT_EQ(window->width(), width);
    ASSERT_EQ(window->height(), height);

    const auto place = platform::Letterbox::fit(1136, 640, width, height);
    // Every bar pixel is black; the frame's outermost rows and columns are not.
    long blackInside = 0, edgePixels = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= place.x && x < place.x + place.width && y >= place.y &&
                                y < place.y + place.height;
            const std::uint32_t colour = window->getPixel32(x, y) & 0xffffff;
            if (!inside) {
                ASSERT_EQ(colour, 0u) << "bar pixel " << x << "," << y;
            } else if (x == place.x || y == place.y || x == place.x + place.width - 1 ||
                       y == place.y + place.height - 1) {
                ++edgePixels;
                if (colour == 0) ++blackInside;
            }
        }
    }
    EXPECT_LT(blackInside, edgePixels / 20);

    // At 2x the window shows what the driver draws at 2x, not a stretched 1x frame.
    if (width == 2272) {
        DriverShots shots = driverShots(dir, "home", {"frames 150"});
        ASSERT_TRUE(shots.doubled);
        EXPECT_LT(meanDifference(*window, *shots.doubled), 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowAtSize,
                         ::testing::Values(WindowSize{1136, 640}, WindowSize{1920, 1080},
                                           WindowSize{2272, 1280}, WindowSize{1001, 777}),
                         [](const auto& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

}  // namespace
