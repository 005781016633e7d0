/*
 * Checks opaqueGap, which measures the clear distance between the opaque pixels of two pictures
 * laid over each other at the same origin. Most cases paint plain blocks with picture() so that
 * the distance can be worked out by hand; the last draws real discs and allows for their pixelated
 * edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/OpaqueGap.h"

using namespace platform;

namespace {

// A 40 x 30 picture with opaque blocks.
std::unique_ptr<BitmapData> picture(std::initializer_list<Rect> blocks,
                                    std::uint32_t argb = 0xff204080) {
    auto p = std::make_unique<BitmapData>(40, 30);
    for (const Rect& r : blocks) p->fillRect(r, argb);
    return p;
}

struct GapCase {
    const char* what;
    Rect a, b;
    double gap;
};

class OpaqueGapBetweenBlocks : public ::testing::TestWithParam<GapCase> {};

TEST_P(OpaqueGapBetweenBlocks, IsTheDistanceBetweenTheNearestPixelEdges) {
    const GapCase& c = GetParam();
    auto a = picture({c.a});
    auto b = picture({c.b});
    // Reading an empty optional is undefined, so the test stops here if there is no gap to
    // compare.
    ASSERT_TRUE(opaqueGap(*a, *b).has_value());
    EXPECT_NEAR(*opaqueGap(*a, *b), c.gap, 1e-9) << c.what;
    EXPECT_NEAR(*opaqueGap(*b, *a), c.gap, 1e-9) << c.what;
}

// A block covers x up to but not including x + width: {2, 2, 10, 10} ends at 12, so a neighbour
// starting at 12 has gap 0 and one starting at 13 has gap 1. Overlap also gives 0, not a negative
// depth.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueGapBetweenBlocks,
    ::testing::Values(GapCase{"overlapping", {2, 2, 10, 10}, {8, 8, 10, 10}, 0},
                      GapCase{"side by side", {2, 2, 10, 10}, {12, 2, 10, 10}, 0},
                      GapCase{"corner to corner", {2, 2, 10, 10}, {12, 12, 5, 5}, 0},
                      GapCase{"one clear column", {2, 2, 10, 10}, {13, 5, 4, 4}, 1},
                      GapCase{"seven clear rows", {2, 2, 10, 10}, {4, 19, 3, 3}, 7},
                      // 3 clear columns and 4 clear rows between the nearest corners.
                      GapCase{"diagonal", {0, 0, 10, 10}, {13, 14, 6, 6}, 5},
                      GapCase{"bars across the whole picture", {0, 0, 40, 2}, {0, 20, 40, 2}, 18}));

TEST(OpaqueGap, TranslucentPixelsAreSkyAndTheThresholdDecides) {
    auto a = picture({{0, 0, 10, 10}});
    auto b = picture({{20, 0, 10, 10}});
    // A faint halo reaching from b towards a.
    b->fillRect({12, 0, 8, 10}, 0x40ffffff);
    EXPECT_NEAR(*opaqueGap(*a, *b), 10, 1e-9);
    // The halo's alpha 0x40 counts at threshold 0x30, so b now begins at x 12 instead of 20.
    EXPECT_NEAR(*opaqueGap(*a, *b, 0x30), 2, 1e-9);
}

TEST(OpaqueGap, NothingWhenAPictureHasNoOpaquePixel) {
    auto a = picture({{0, 0, 10, 10}});
    auto empty = picture({});
    // This one is painted all over, but too faintly to count at the default threshold.
    auto faint = picture({{0, 0, 40, 30}}, 0x20ffffff);
    EXPECT_FALSE(opaqueGap(*a, *empty).has_value());
    EXPECT_FALSE(opaqueGap(*faint, *a).has_value());
}

TEST(OpaqueGap, DrawnRoundShapesLeaveTheSkyOfTheirCorners) {
    // Two discs of radius 10 whose boxes touch at a corner: the sky between them is
    // (sqrt(2) - 1) x 20 pixels across, less the pixels' own extent.
    BitmapData a(60, 60), b(60, 60);
    auto disc = std::make_shared<DrawnArt>();
    disc->ellipse({0, 0, 20, 20}, 0xff000000);
    Shape first(disc), second(disc);
    a.draw(first, Matrix::translation(10, 10));
    b.draw(second, Matrix::translation(30, 30));
    // The centres land at (20, 20) and (40, 40), about 28.28 apart, and the two radii take 20 of
    // that, leaving 8.28. Measuring between the boxes would give 0, well outside the tolerance.
    const double expected = (std::sqrt(2.0) - 1) * 20;
    EXPECT_NEAR(*opaqueGap(a, b), expected, 2.0);
}

}  // namespace
