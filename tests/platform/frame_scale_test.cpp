// Drawing the stage at the window's pixel size: where the frame goes in the output, which
// picture of a bitmap is drawn at a scale, and how often art is rasterised when the scale
// changes.
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/Letterbox.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/Renderer.h"

using namespace platform;

namespace {

struct LetterboxCase {
    int outputWidth, outputHeight;
    Letterbox expected;
};

class LetterboxFit : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxFit, CentresTheStageInWholePixels) {
    const LetterboxCase& c = GetParam();
    Letterbox got = Letterbox::fit(1136, 640, c.outputWidth, c.outputHeight);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_DOUBLE_EQ(got.scale, c.expected.scale);
    // The bars either side differ by at most the odd pixel, and nothing falls outside.
    if (got.width > 0) {
        int right = c.outputWidth - got.x - got.width, below = c.outputHeight - got.y - got.height;
        EXPECT_GE(right, 0);
        EXPECT_GE(below, 0);
        EXPECT_LE(right - got.x, 1);
        EXPECT_LE(below - got.y, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Letterbox, LetterboxFit,
    ::testing::Values(LetterboxCase{1136, 640, {0, 0, 1136, 640, 1.0}},
                      LetterboxCase{2272, 1280, {0, 0, 2272, 1280, 2.0}},
                      // 1080 / 640: bars of a pixel and a half either side, split 1 and 2.
                      LetterboxCase{1920, 1080, {1, 0, 1917, 1080, 1.6875}},
                      LetterboxCase{3840, 2160, {3, 0, 3834, 2160, 3.375}},
                      // Too tall: 1001 / 1136 of 640 is 563.9 rows, 213 rows of bars.
                      LetterboxCase{1001, 777, {0, 106, 1001, 564, 1001.0 / 1136}},
                      LetterboxCase{640, 1136, {0, 387, 640, 361, 640.0 / 1136}},
                      // A minimised window shows nothing.
                      LetterboxCase{0, 0, {0, 0, 0, 0, 0}},
                      LetterboxCase{1136, 0, {0, 0, 0, 0, 0}}));

std::shared_ptr<BitmapData> filled(int width, int height, std::uint32_t argb) {
    return std::make_shared<BitmapData>(width, height, true, argb);
}

struct DensityCase {
    double drawnScale;
    int chosen;
};

class BitmapDensity : public ::testing::TestWithParam<DensityCase> {};

// A bitmap with pictures at 1x, 2x and 4x: the coarsest one at least as fine as the frame.
TEST_P(BitmapDensity, DrawsTheNearestFinerPicture) {
    Bitmap bitmap(filled(4, 4, 0xff000001));
    bitmap.addDensity(4, filled(16, 16, 0xff000004));
    bitmap.addDensity(2, filled(8, 8, 0xff000002));
    Bitmap::Picture picture = bitmap.pictureFor(GetParam().drawnScale);
    EXPECT_EQ(picture.density, GetParam().chosen);
    EXPECT_EQ(picture.data->getPixel32(0, 0), 0xff000000u | unsigned(GetParam().chosen));
}

INSTANTIATE_TEST_SUITE_P(Bitmap, BitmapDensity,
                         ::testing::Values(DensityCase{0.5, 1}, DensityCase{1, 1},
                                           DensityCase{1 + 1e-9, 1}, DensityCase{1.2, 2},
                                           DensityCase{1.6875, 2}, DensityCase{2, 2},
                                           DensityCase{2.5, 4}, DensityCase{8, 4}));

// A finer picture made on demand is made once, the first time the bitmap is drawn that large; one
// that makes nothing leaves the bitmap drawn from its coarser picture.
TEST(BitmapDensity, AFinerPictureOnDemandIsMadeOnceWhenFirstDrawnLarger) {
    Bitmap bitmap(filled(4, 4, 0xff000001));
    int made = 0;
    bitmap.addDensity(2, [&made] {
        ++made;
        return filled(8, 8, 0xff000002);
    });
    EXPECT_EQ(bitmap.pictureFor(1).density, 1);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(bitmap.pictureFor(2).density, 2);
    EXPECT_EQ(bitmap.pictureFor(1.5).data->getPixel32(0, 0), 0xff000002u);
    EXPECT_EQ(made, 1);

    Bitmap nothing(filled(4, 4, 0xff000001));
    nothing.addDensity(2, [] { return std::shared_ptr<BitmapData>(); });
    EXPECT_EQ(nothing.pictureFor(2).density, 1);
    EXPECT_EQ(nothing.pictureFor(2).data->width(), 4);
}

TEST(BitmapDensity, SettingNewDataDropsTheFinerPictures) {
    Bitmap bitmap(filled(4, 4, 0xff000001));
    bitmap.addDensity(2, filled(8, 8, 0xff000002));
    bitmap.setBitmapData(filled(6, 6, 0xff000003));
    EXPECT_EQ(bitmap.pictureFor(2).density, 1);
    EXPECT_EQ(bitmap.pictureFor(2).data->width(), 6);
}

// In a frame at twice the stage's size, the 2x picture lands pixel for pixel; at the stage's
// size, the 1x one.
TEST(BitmapDensity, TheRendererDrawsTheChosenPictureUnfiltered) {
    auto coarse = filled(4, 4, 0xffff0000);
    auto fine = std::make_shared<BitmapData>(8, 8, true, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) fine->setPixel32(x, y, (x + y) % 2 ? 0xff00ff00 : 0xff0000ff);
    }
    auto bitmap = std::make_shared<Bitmap>(coarse);
    bitmap->addDensity(2, fine);
    bitmap->setPosition(3, 5);
    auto stage = std::make_shared<DisplayObjectContainer>();
    stage->addChild(bitmap);
    Renderer renderer;

    BitmapData doubled(32, 32, false);
    renderer.render(*stage, doubled, Matrix::scaling(2, 2));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(doubled.getPixel32(6 + x, 10 + y), fine->getPixel32(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(doubled.getPixel32(5, 10), 0xff000000u);
    EXPECT_EQ(doubled.getPixel32(14, 10), 0xff000000u);

    BitmapData single(16, 16, false);
    renderer.render(*stage, single);
    EXPECT_EQ(single.getPixel32(3, 5), 0xffff0000u);
    EXPECT_EQ(single.getPixel32(6, 8), 0xffff0000u);
}

// Art is rasterised once for each scale the frame is drawn at: a resize costs one picture per
// art, the frames after it none, and the pictures of the old scale go once idle.
TEST(RendererCache, AResizeRasterisesEachArtOnce) {
    RendererOptions options;
    options.evictAfterIdleFrames = 3;
    Renderer renderer(options);
    auto stage = std::make_shared<DisplayObjectContainer>();
    for (int i = 0; i < 3; ++i) {
        auto art = std::make_shared<DrawnArt>();
        art->ellipse({0, 0, 40.0 + i * 100, 30}, 0xff3366cc, 0xff000000, 3);
        auto shape = std::make_shared<Shape>(art);
        shape->setPosition(10.25 + i * 7, 20.5 + i * 40);
        stage->addChild(shape);
    }
    const RasterCache& cache = renderer.cache();
    auto framesAt = [&](const Letterbox& place, int frames) {
        BitmapData frame(place.width, place.height, false);
        for (int i = 0; i < frames; ++i) {
            renderer.render(*stage, frame, Matrix::scaling(place.scale, place.scale));
        }
        return cache.rasterised();
    };
    EXPECT_EQ(framesAt(Letterbox::fit(400, 200, 400, 200), 5), 3u);
    EXPECT_EQ(framesAt(Letterbox::fit(400, 200, 675, 380), 5), 6u);
    EXPECT_EQ(cache.size(), 3u);  // the pictures at 1x are gone
    EXPECT_EQ(framesAt(Letterbox::fit(400, 200, 800, 400), 5), 9u);
    EXPECT_EQ(framesAt(Letterbox::fit(400, 200, 800, 433), 5), 9u);  // the same scale
    EXPECT_EQ(cache.size(), 3u);
}

}  // namespace
