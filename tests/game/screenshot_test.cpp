/*
 * Checks how a display object becomes an opaque bitmap: first the plain geometry that turns a
 * source size and an option number into a rectangle, then the pixels of finished shots. The
 * geometry runs as a parameterised suite, one named test per table row. The pixel tests draw
 * sources with coloured bands, so the colour at a shot pixel tells which source column or row
 * landed there. Each pixel test builds its own utility object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ZPUtilityMobile/ZPScreenshotArea.h"
#include "ZPUtilityMobile/ZPUtilityMobileConstants.h"
#include "ZPUtilityMobile/ZPUtilityMobileFallback.h"
#include "platform/display/Bitmap.h"
#include "platform/graphics/BitmapData.h"

namespace {

using C = ZPUtilityMobileConstants;

// The expected area is x, y, width, height. The name becomes the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct AreaCase {
    const char* name;
    double w, h;
    int option;
    platform::Rect area;
};

class ScreenshotArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ScreenshotArea, TakesThePartTheOptionNames) {
    const AreaCase& c = GetParam();
    EXPECT_EQ(zpScreenshotArea(c.w, c.h, c.option), c.area);
}

// Odd sizes round the half up for the offset and the size alike: 767 gives 384, so the bottom part
// starts at 384 and ends at 768, one row past the source.
INSTANTIATE_TEST_SUITE_P(
    Options, ScreenshotArea,
    ::testing::Values(
        AreaCase{"CentreSquareLandscape",
                 800,
                 600,
                 C::ZPU_ScreenshotOptionCenterSquare,
                 {100, 0, 600, 600}},
        AreaCase{"CentreSquarePortrait",
                 600,
                 800,
                 C::ZPU_ScreenshotOptionCenterSquare,
                 {0, 100, 600, 600}},
        AreaCase{"CentreSquareOfASquare",
                 500,
                 500,
                 C::ZPU_ScreenshotOptionCenterSquare,
                 {0, 0, 500, 500}},
        // 383.5 rounds up.
        AreaCase{
            "TopHalfOfAnOddHeight", 1000, 767, C::ZPU_ScreenshotOptionTopPart, {0, 0, 1000, 384}},
        AreaCase{"BottomHalfOfAnOddHeight",
                 1000,
                 767,
                 C::ZPU_ScreenshotOptionBottomPart,
                 {0, 384, 1000, 384}},
        AreaCase{
            "LeftHalfOfAnOddWidth", 1001, 600, C::ZPU_ScreenshotOptionLeftPart, {0, 0, 501, 600}},
        AreaCase{"RightHalfOfAnOddWidth",
                 1001,
                 600,
                 C::ZPU_ScreenshotOptionRightPart,
                 {501, 0, 501, 600}},
        AreaCase{"Full", 800, 600, C::ZPU_ScreenshotOptionFull, {0, 0, 800, 600}},
        AreaCase{"UnknownOptionIsFull", 800, 600, 9, {0, 0, 800, 600}}),
    [](const auto& c) { return std::string(c.param.name); });

// An 800 x 600 source: a red band 100 px wide on the left, blue to the right, and a transparent
// hole at the far right edge.
std::shared_ptr<platform::Bitmap> bandedSource() {
    // Colours are ARGB with alpha in the top byte: 0xFF0000FF is opaque blue, and 0x00000000
    // leaves the hole from x 790 to 799.
    auto pixels = std::make_shared<platform::BitmapData>(800, 600, true, 0xFF0000FF);
    pixels->fillRect({0, 0, 100, 600}, 0xFFFF0000);
    pixels->fillRect({790, 0, 10, 600}, 0x00000000);
    return std::make_shared<platform::Bitmap>(pixels);
}

TEST(TakeScreenshot, CentreSquareCutsOffTheSides) {
    ZPUtilityMobileFallback utility;
    // The temporary shared pointer lives until the end of the full expression, so the raw pointer
    // stays valid during the call.
    auto shot = utility.zpTakeScreenshot(bandedSource().get(), C::ZPU_ScreenshotOptionCenterSquare);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 600);
    EXPECT_EQ(shot->height(), 600);
    EXPECT_FALSE(shot->transparent());
    // Source x 100 lands on x 0: the red band is gone.
    EXPECT_EQ(shot->getPixel32(0, 300), 0xFF0000FFu);
    // Shot x 599 is source x 699, still short of the hole at 790.
    EXPECT_EQ(shot->getPixel32(599, 300), 0xFF0000FFu);
}

TEST(TakeScreenshot, CustomAreaWinsOverTheOption) {
    ZPUtilityMobileFallback utility;
    // The area spans source x 50 to 149, so the red edge at 100 falls in the middle of the shot.
    auto shot = utility.zpTakeScreenshot(bandedSource().get(), C::ZPU_ScreenshotOptionCenterSquare,
                                         platform::Rect{50, 10, 100, 40});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 100);
    EXPECT_EQ(shot->height(), 40);
    EXPECT_EQ(shot->getPixel32(0, 0), 0xFFFF0000u);   // source x 50: red
    EXPECT_EQ(shot->getPixel32(99, 0), 0xFF0000FFu);  // source x 149: blue
}

TEST(TakeScreenshot, UnknownOptionGivesTheWholeSourceOnWhite) {
    ZPUtilityMobileFallback utility;
    auto shot = utility.zpTakeScreenshot(bandedSource().get(), 9);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 800);
    EXPECT_EQ(shot->height(), 600);
    EXPECT_FALSE(shot->transparent());
    EXPECT_EQ(shot->getPixel32(10, 10), 0xFFFF0000u);
    // The transparent part of the source shows the white background.
    EXPECT_EQ(shot->getPixel32(795, 10), 0xFFFFFFFFu);
}

TEST(TakeScreenshot, AreaBeyondTheSourceIsWhite) {
    ZPUtilityMobileFallback utility;
    // The area reaches x 900 and y 650, past the source on both sides. Shot pixel (150, 80) is
    // source (850, 630), outside it.
    auto shot =
        utility.zpTakeScreenshot(bandedSource().get(), 0, platform::Rect{700, 550, 200, 100});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(shot->getPixel32(150, 80), 0xFFFFFFFFu);
}

TEST(TakeScreenshot, UpperHalfOfAnOddHeightTakesTheMiddleRow) {
    ZPUtilityMobileFallback utility;
    auto pixels = std::make_shared<platform::BitmapData>(1000, 767, false, 0xFF00FF00);
    // Row 383 is the last one a half of 384 rows takes; rounding 383.5 down would lose it.
    pixels->fillRect({0, 383, 1000, 1}, 0xFFFF0000);
    platform::Bitmap source(pixels);
    auto shot = utility.zpTakeScreenshot(&source, C::ZPU_ScreenshotOptionTopPart);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 1000);
    EXPECT_EQ(shot->height(), 384);
    EXPECT_EQ(shot->getPixel32(500, 383), 0xFFFF0000u);
}

TEST(TakeScreenshot, NoSourceGivesNone) {
    ZPUtilityMobileFallback utility;
    EXPECT_EQ(utility.zpTakeScreenshot(nullptr, C::ZPU_ScreenshotOptionFull), nullptr);
}

}  // namespace
