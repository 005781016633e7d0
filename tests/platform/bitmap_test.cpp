/*
 * Checks BitmapData from single pixels up to whole pictures: colours set and read back, rectangle
 * fills, copies between bitmaps, drawings through a matrix and a clip, and PNG files. Most tests
 * paint a small bitmap, run one operation and then read pixels on both sides of the edge where the
 * result should change. The parameterised suites take their cases from tables of plain structs,
 * with a tolerance where rounding of premultiplied colour may shift a channel.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/graphics/BitmapData.h"
#include "support/ArgbNear.h"
#include "support/ScratchFolder.h"

using namespace platform;
using platform::test::argbNear;

namespace {

// Reads the four raw bytes of a pixel, past the conversion that getPixel32 does. Rows are stepped
// by stride() since a row may be longer than width * 4, and memcpy avoids any alignment or
// aliasing trouble.
std::uint32_t storedPixel(const BitmapData& b, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, b.data() + std::ptrdiff_t(y) * b.stride() + std::ptrdiff_t(x) * 4, 4);
    return p;
}

// The tolerance is needed because premultiplying drops low bits: the lower the alpha, the fewer
// stored levels a channel has.
struct RoundTrip {
    std::uint32_t argb;
    bool transparent;
    std::uint32_t expected;
    int tolerance;
};

class PixelRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(PixelRoundTrip, SetThenGetKeepsTheColour) {
    const RoundTrip& c = GetParam();
    BitmapData bitmap(2, 2, c.transparent);
    bitmap.setPixel32(1, 0, c.argb);
    EXPECT_TRUE(argbNear(bitmap.getPixel32(1, 0), c.expected, c.tolerance));
}

// At alpha 0x20 (32) neighbouring stored levels lie 255 / 32, about 8, apart, so a colour may come
// back up to 4 off, the tolerance of that row. At alpha 0x80 the step is about 2 and the error at
// most 1. Channels of 0x00 and 0xff survive exactly.
INSTANTIATE_TEST_SUITE_P(Bitmap, PixelRoundTrip,
                         ::testing::Values(RoundTrip{0xffffffff, true, 0xffffffff, 0},
                                           RoundTrip{0x80ff0000, true, 0x80ff0000, 0},
                                           RoundTrip{0x80123456, true, 0x80123456, 1},
                                           RoundTrip{0x20c08040, true, 0x20c08040, 4},
                                           // Fully transparent pixels keep no colour.
                                           RoundTrip{0x00ff00ff, true, 0x00000000, 0},
                                           // An opaque bitmap ignores alpha.
                                           RoundTrip{0x80ff0000, false, 0xffff0000, 0}));

TEST(Bitmap, PixelsAreStoredPremultipliedAndOutsideReadsZero) {
    BitmapData bitmap(3, 3);
    bitmap.setPixel32(2, 2, 0x80ff0000);
    // Red 0xff times alpha 0x80 / 0xff is stored as 0x80, while the alpha byte itself stays 0x80.
    EXPECT_EQ(storedPixel(bitmap, 2, 2), 0x80800000u);
    bitmap.setPixel32(3, 0, 0xffffffff);  // outside: ignored
    bitmap.setPixel32(-1, 0, 0xffffffff);
    EXPECT_EQ(bitmap.getPixel32(3, 0), 0u);
    EXPECT_EQ(bitmap.getPixel32(0, -1), 0u);
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0u);
    // An opaque bitmap made without a fill colour starts as solid black, where the transparent one
    // above starts as 0.
    BitmapData opaque(2, 2, false);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xff000000u);
}

TEST(Bitmap, FillRectReplacesPixelsAndClipsAtTheEdges) {
    BitmapData bitmap(4, 4, true, 0xff00ff00);
    // Covers x and y from 1 to 2, so (3, 3) is the first pixel past its corner and has to stay
    // green.
    bitmap.fillRect({1, 1, 2, 2}, 0x80ff0000);
    EXPECT_EQ(bitmap.getPixel32(1, 1), 0x80ff0000u);  // replaced, not blended over green
    EXPECT_EQ(bitmap.getPixel32(2, 2), 0x80ff0000u);
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0xff00ff00u);
    EXPECT_EQ(bitmap.getPixel32(3, 3), 0xff00ff00u);
    // Spans -5 up to but not including 1, so only (0, 0) lies inside the bitmap. Clipping that
    // moved the corner to 0 but kept the size of 6 would overwrite (1, 1) as well.
    bitmap.fillRect({-5, -5, 6, 6}, 0xff0000ff);
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0xff0000ffu);
    EXPECT_EQ(bitmap.getPixel32(1, 1), 0x80ff0000u);

    BitmapData opaque(2, 2, false);
    // The alpha 0x40 is replaced by 0xff and the red is not darkened by it.
    opaque.fillRect(opaque.rect(), 0x40ff0000);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xffff0000u);
}

// One copy of a plain source onto a plain destination. With mergeAlpha the source is blended over
// the destination, without it the source takes the destination's place, alpha included.
struct Blend {
    std::uint32_t source;
    std::uint32_t destination;
    bool destinationTransparent;
    bool mergeAlpha;
    std::uint32_t expected;
};

class CopyPixelsBlend : public ::testing::TestWithParam<Blend> {};

TEST_P(CopyPixelsBlend, MergesOrReplaces) {
    const Blend& c = GetParam();
    BitmapData source(2, 2, true, c.source);
    BitmapData destination(3, 3, c.destinationTransparent, c.destination);
    // The 2x2 source lands on x and y 1 to 2 of the 3x3 destination, so (2, 2) shows the result
    // and (0, 0) must keep its colour exactly.
    destination.copyPixels(source, source.rect(), {1, 1}, c.mergeAlpha);
    EXPECT_TRUE(argbNear(destination.getPixel32(2, 2), c.expected, 1));
    EXPECT_TRUE(argbNear(destination.getPixel32(0, 0), c.destination, 0));
}

// Half red over opaque blue leaves red 0x80 and blue 255 - 128 = 0x7f. Over half blue, alpha
// becomes 128 + 128 * 127 / 255, about 192 (0xc0); red is then 128 * 255 / 192 = 170 (0xaa) and
// blue 64 * 255 / 192 = 85 (0x55). In the last two rows a clear source changes nothing when merged
// but erases the destination when it replaces.
INSTANTIATE_TEST_SUITE_P(Bitmap, CopyPixelsBlend,
                         ::testing::Values(
                             // Half red over blue.
                             Blend{0x80ff0000, 0xff0000ff, false, true, 0xff80007f},
                             Blend{0x80ff0000, 0xff0000ff, true, true, 0xff80007f},
                             // Half red over half blue: coverage adds up, colours mix by weight.
                             Blend{0x80ff0000, 0x800000ff, true, true, 0xc0aa0055},
                             Blend{0x80ff0000, 0xff0000ff, true, false, 0x80ff0000},
                             Blend{0x00000000, 0xff0000ff, true, true, 0xff0000ff},
                             Blend{0x00000000, 0xff0000ff, true, false, 0x00000000}));

struct EdgeCase {
    Rect sourceRect;
    Point destination;
};

class CopyPixelsEdges : public ::testing::TestWithParam<EdgeCase> {};

// Every destination pixel either shows the source pixel the copy maps onto it or stays as it
// was, however the rectangles hang over either bitmap's edges.
TEST_P(CopyPixelsEdges, CopiesOnlyTheOverlap) {
    const EdgeCase& c = GetParam();
    const std::uint32_t background = 0xff202020;
    BitmapData source(6, 6);
    // Puts x in red and y in green, so each of the 36 source pixels has its own colour. The blue
    // of 1 keeps them all apart from the background, whose blue is 0x20.
    auto sourceColour = [](int x, int y) { return 0xff000001u | x << 16 | y << 8; };
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) source.setPixel32(x, y, sourceColour(x, y));
    }
    BitmapData destination(8, 8, true, background);
    destination.copyPixels(source, c.sourceRect, c.destination, false);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Maps the destination pixel back to the source pixel it should show. With source
            // rectangle {-2, -2, 4, 4} copied to (1, 1), destination (3, 3) gives 3 - 1 - 2 = 0
            // and shows source (0, 0), while (1, 1) gives -2 and keeps the background: cutting off
            // part of the source rectangle must not shift the rest.
            int sx = x - int(c.destination.x) + int(c.sourceRect.x);
            int sy = y - int(c.destination.y) + int(c.sourceRect.y);
            bool copied = c.sourceRect.contains({double(sx), double(sy)}) && sx >= 0 && sy >= 0 &&
                          sx < 6 && sy < 6;
            EXPECT_EQ(destination.getPixel32(x, y), copied ? sourceColour(sx, sy) : background)
                << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmap, CopyPixelsEdges,
                         ::testing::Values(EdgeCase{{1, 1, 3, 3}, {2, 2}},
                                           EdgeCase{{4, 4, 4, 4}, {0, 0}},
                                           EdgeCase{{0, 0, 6, 6}, {-2, -3}},
                                           EdgeCase{{0, 0, 6, 6}, {5, 6}},
                                           EdgeCase{{-2, -2, 4, 4}, {1, 1}}));

TEST(Bitmap, CopyWithinOneBitmapReadsTheOriginalPixels) {
    BitmapData bitmap(4, 1);
    const std::uint32_t colours[4] = {0xff110000, 0xff220000, 0xff330000, 0xff440000};
    for (int x = 0; x < 4; ++x) bitmap.setPixel32(x, 0, colours[x]);
    // Source and target overlap, one pixel apart. A plain left-to-right copy would read pixels it
    // had just written and smear the first colour over the whole row.
    bitmap.copyPixels(bitmap, {0, 0, 3, 1}, {1, 0}, false);
    EXPECT_EQ(bitmap.getPixel32(0, 0), colours[0]);
    EXPECT_EQ(bitmap.getPixel32(1, 0), colours[0]);
    EXPECT_EQ(bitmap.getPixel32(2, 0), colours[1]);
    EXPECT_EQ(bitmap.getPixel32(3, 0), colours[2]);
}

TEST(Bitmap, DrawsABitmapThroughAMatrixWithinAClip) {
    BitmapData source(10, 10, true, 0xffff0000);
    BitmapData target(40, 40);
    Rect clip{0, 0, 15, 40};
    // Twice the size at (5, 5): covers 5..25 on both axes, of which the clip keeps x < 15.
    target.draw(source, Matrix{2, 0, 0, 2, 5, 5}, &clip, false);
    // The probes sit on both sides of each limit: 14 and 15 around the clip's right edge, 4 and 5
    // around the left edge of the drawing, 24 and 25 around its bottom.
    EXPECT_EQ(target.getPixel32(5, 5), 0xffff0000u);
    EXPECT_EQ(target.getPixel32(14, 24), 0xffff0000u);
    EXPECT_EQ(target.getPixel32(15, 10), 0u);
    EXPECT_EQ(target.getPixel32(4, 10), 0u);
    EXPECT_EQ(target.getPixel32(10, 25), 0u);
}

TEST(Bitmap, DrawsADisplayObjectInItsOwnSpaceThroughAMatrixWithinAClip) {
    auto group = std::make_shared<DisplayObjectContainer>();
    auto art = std::make_shared<DrawnArt>();
    art->rect({0, 0, 10, 10}, 0xff00ff00);
    auto box = std::make_shared<Shape>(art);
    box->setPosition(2, 2);
    group->addChild(box);
    // Its placement on a stage does not matter for a drawing of the object itself.
    group->setPosition(100, 100);
    group->setAlpha(0.5);

    BitmapData target(40, 40);
    Rect clip{0, 0, 10, 40};
    // The box stands at 2 in the group and the matrix adds 5, so it covers 7 up to 17 on both
    // axes, and the clip keeps x < 10.
    target.draw(*group, Matrix::translation(5, 5), &clip);
    // Full alpha here shows that the group's own alpha of 0.5 is left out along with its position.
    EXPECT_EQ(target.getPixel32(7, 7), 0xff00ff00u);
    EXPECT_EQ(target.getPixel32(9, 16), 0xff00ff00u);
    EXPECT_EQ(target.getPixel32(10, 10), 0u);  // clipped
    EXPECT_EQ(target.getPixel32(6, 6), 0u);
    EXPECT_EQ(target.getPixel32(8, 17), 0u);
}

// Gives each test a scratch folder of its own, which is removed with the fixture.
class BitmapPng : public ::testing::Test {
protected:
    std::string path(const char* name) const { return scratch_.file(name); }
    ScratchFolder scratch_;
};

TEST_F(BitmapPng, RoundTripKeepsPixelsAndTransparency) {
    BitmapData transparent(3, 2);
    transparent.setPixel32(0, 0, 0x80ff0000);
    transparent.setPixel32(2, 1, 0xff00ff00);
    ASSERT_TRUE(transparent.writePng(path("t.png")));
    auto back = BitmapData::readPng(path("t.png"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_TRUE(back->transparent());
    // A tolerance of 1 because PNG stores straight alpha, so a half transparent pixel is converted
    // both ways; opaque and empty pixels must match exactly.
    EXPECT_TRUE(argbNear(back->getPixel32(0, 0), 0x80ff0000, 1));
    EXPECT_EQ(back->getPixel32(2, 1), 0xff00ff00u);
    EXPECT_EQ(back->getPixel32(1, 1), 0u);

    BitmapData opaque(2, 2, false, 0xff123456);
    ASSERT_TRUE(opaque.writePng(path("o.png")));
    auto opaqueBack = BitmapData::readPng(path("o.png"));
    ASSERT_NE(opaqueBack, nullptr);
    EXPECT_FALSE(opaqueBack->transparent());
    EXPECT_EQ(opaqueBack->getPixel32(1, 1), 0xff123456u);
}

TEST_F(BitmapPng, MissingOrBrokenFilesFail) {
    EXPECT_EQ(BitmapData::readPng(path("missing.png")), nullptr);
    // Starts with the first four bytes of the PNG signature, so looking at these alone would not
    // be enough to turn the file down.
    std::ofstream(path("broken.png")) << "\x89PNG but not really";
    EXPECT_EQ(BitmapData::readPng(path("broken.png")), nullptr);
    BitmapData bitmap(1, 1);
    // Writing does not create missing folders; it reports failure through its return value.
    EXPECT_FALSE(bitmap.writePng(path("no/such/dir/x.png")));
}

}  // namespace
