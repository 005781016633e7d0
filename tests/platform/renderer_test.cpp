#include "platform/graphics/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/SvgArt.h"
#include "support/ArgbNear.h"

using namespace platform;
using platform::test::argbNear;

namespace {

constexpr std::uint32_t kBlack = 0xff000000;
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kGreen = 0xff00ff00;
constexpr std::uint32_t kBlue = 0xff0000ff;

std::shared_ptr<Shape> box(double w, double h, std::uint32_t colour, double x = 0, double y = 0) {
    auto art = std::make_shared<DrawnArt>();
    art->rect({0, 0, w, h}, colour);
    auto shape = std::make_shared<Shape>(art);
    shape->setPosition(x, y);
    return shape;
}

class RendererTest : public ::testing::Test {
protected:
    void render(const Matrix& base = {}) { renderer.render(*stage, frame, base); }
    std::uint32_t at(int x, int y) const { return frame.getPixel32(x, y); }
    // Every pixel of the frame is inside the rectangle in one colour, outside in another.
    void expectOnly(const Rect& area, std::uint32_t inside, std::uint32_t outside = kBlack,
                    int tolerance = 0) {
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                bool in = area.contains({x + 0.5, y + 0.5});
                ASSERT_TRUE(argbNear(at(x, y), in ? inside : outside, tolerance))
                    << "at " << x << "," << y;
            }
        }
    }

    Renderer renderer;
    BitmapData frame{64, 64, false};
    std::shared_ptr<DisplayObjectContainer> stage = std::make_shared<DisplayObjectContainer>();
};

TEST_F(RendererTest, ClearsTheFrameAndStacksChildrenInOrder) {
    frame.fillRect(frame.rect(), 0xffffffff);
    auto red = box(20, 20, kRed);
    auto green = box(20, 20, kGreen, 10, 0);
    stage->addChild(red);
    stage->addChild(green);
    auto blueBitmap = std::make_shared<BitmapData>(4, 4, false, kBlue);
    auto bitmap = std::make_shared<Bitmap>(blueBitmap);
    bitmap->setPosition(16, 2);
    stage->addChild(bitmap);
    render();
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(15, 10), kGreen);
    EXPECT_EQ(at(17, 3), kBlue);
    EXPECT_EQ(at(40, 40), kBlack);

    stage->setChildIndex(green.get(), 0);
    stage->setChildIndex(bitmap.get(), 0);
    render();
    EXPECT_EQ(at(15, 10), kRed);
    EXPECT_EQ(at(17, 3), kRed);
    EXPECT_EQ(at(25, 10), kGreen);
}

TEST_F(RendererTest, AlphaMultipliesDownToASingleLeaf) {
    stage->addChild(box(64, 64, kBlue));
    auto half = box(10, 10, kRed);
    half->setAlpha(0.5);
    stage->addChild(half);
    auto group = std::make_shared<DisplayObjectContainer>();
    group->setAlpha(0.5);
    group->setPosition(20, 0);
    auto quarter = box(10, 10, kRed);
    quarter->setAlpha(0.5);
    group->addChild(quarter);
    stage->addChild(group);
    render();
    EXPECT_TRUE(argbNear(at(5, 5), 0xff80007f));
    EXPECT_TRUE(argbNear(at(25, 5), 0xff4000bf));
}

TEST_F(RendererTest, ContainerAlphaFadesTheComposedGroup) {
    // Overlapping children of a faded container: the top one hides the one below before the
    // group fades, so no red shows through the green.
    auto group = std::make_shared<DisplayObjectContainer>();
    group->addChild(box(20, 20, kRed));
    group->addChild(box(20, 20, kGreen, 10, 0));
    group->setAlpha(0.5);
    group->setPosition(3.5, 2);
    stage->addChild(box(64, 64, kBlue));
    stage->addChild(group);
    render();
    EXPECT_TRUE(argbNear(at(8, 10), 0xff800080));
    EXPECT_TRUE(argbNear(at(18, 10), 0xff008080));
    EXPECT_TRUE(argbNear(at(28, 10), 0xff008080));
    EXPECT_EQ(at(40, 10), kBlue);
}

TEST_F(RendererTest, HiddenAndTransparentObjectsAreNotDrawn) {
    auto hidden = box(10, 10, kRed);
    hidden->setVisible(false);
    auto hiddenGroup = std::make_shared<DisplayObjectContainer>();
    hiddenGroup->addChild(box(10, 10, kRed, 20, 0));
    hiddenGroup->setVisible(false);
    auto clear = box(10, 10, kRed, 40, 0);
    clear->setAlpha(0);
    stage->addChild(hidden);
    stage->addChild(hiddenGroup);
    stage->addChild(clear);
    stage->addChild(box(10, 10, kGreen, 0, 30));
    render();
    expectOnly({0, 30, 10, 10}, kGreen);
}

TEST_F(RendererTest, MaskClipsToItsBoundsIsNotDrawnAndMayMove) {
    auto content = box(40, 40, kRed);
    auto mask = box(10, 10, kGreen, 5, 5);
    stage->addChild(content);
    stage->addChild(mask);
    content->setMask(mask);
    render();
    expectOnly({5, 5, 10, 10}, kRed);

    mask->setPosition(20, 30);
    render();
    expectOnly({20, 30, 10, 10}, kRed);
}

TEST_F(RendererTest, MaskFollowsItsOwnTransformedParent) {
    auto content = std::make_shared<DisplayObjectContainer>();
    content->addChild(box(64, 64, kRed));
    auto holder = std::make_shared<DisplayObjectContainer>();
    holder->setPosition(10, 20);
    holder->setScale(2);
    auto mask = box(5, 4, kGreen, 3, 0);
    holder->addChild(mask);
    stage->addChild(content);
    stage->addChild(holder);
    content->setMask(mask);
    render();
    expectOnly({16, 20, 10, 8}, kRed);
}

TEST_F(RendererTest, TurnedMaskClipsToItsExactShape) {
    // A 20 x 20 mask turned by 45 degrees about the centre of the frame: a diamond whose
    // corners are 14 pixels from the centre. What lies below shows around it.
    auto holder = std::make_shared<DisplayObjectContainer>();
    holder->setPosition(32, 32);
    holder->setRotation(45);
    auto mask = box(20, 20, kGreen, -10, -10);
    holder->addChild(mask);
    auto content = box(64, 64, kRed);
    stage->addChild(box(64, 64, kBlue));
    stage->addChild(content);
    stage->addChild(holder);
    content->setMask(mask);
    render();
    EXPECT_EQ(at(32, 32), kRed);
    EXPECT_EQ(at(32, 21), kRed);
    EXPECT_EQ(at(41, 32), kRed);
    EXPECT_EQ(at(23, 23), kBlue);  // inside the diamond's bounding box, outside the diamond
    EXPECT_EQ(at(40, 40), kBlue);
    EXPECT_EQ(at(5, 5), kBlue);
}

struct Turn {
    double degrees;
    double scaleX;
    Rect covered;
};

class RendererRotation : public RendererTest, public ::testing::WithParamInterface<Turn> {};

// A 20 x 10 box at (30, 10) turned clockwise about its origin, perhaps mirrored.
TEST_P(RendererRotation, QuarterTurnsAndMirrorsLandOnWholePixels) {
    auto shape = box(20, 10, kRed, 30, 10);
    shape->setRotation(GetParam().degrees);
    shape->setScaleX(GetParam().scaleX);
    stage->addChild(shape);
    render();
    expectOnly(GetParam().covered, kRed);
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererRotation,
                         ::testing::Values(Turn{90, 1, {20, 10, 10, 20}},
                                           Turn{180, 1, {10, 0, 20, 10}},
                                           Turn{-90, 1, {30, -10, 10, 20}},
                                           Turn{0, -1, {10, 10, 20, 10}},
                                           Turn{90, -1, {20, -10, 10, 20}}));

TEST_F(RendererTest, RotatedArtIsFilteredAroundItsCentre) {
    auto spinner = std::make_shared<DisplayObjectContainer>();
    spinner->addChild(box(20, 20, kRed, -10, -10));
    spinner->setPosition(32, 32);
    spinner->setRotation(30);
    stage->addChild(spinner);
    render();
    EXPECT_EQ(at(32, 32), kRed);
    // The corner turned down to the right reaches past the upright box's right edge (x 42),
    // while the upright top right corner is now empty.
    EXPECT_TRUE(argbNear(at(43, 29), kRed, 8));
    EXPECT_EQ(at(42, 22), kBlack);
}

struct Scaling {
    double objectScale;
    Matrix base;
    Rect covered;
};

class RendererScale : public RendererTest, public ::testing::WithParamInterface<Scaling> {};

// A 10 x 10 box at (2, 2): scaled art is rasterised at its scale, so its edges stay crisp.
TEST_P(RendererScale, ScaledArtKeepsSharpEdges) {
    auto shape = box(10, 10, kRed, 2, 2);
    shape->setScale(GetParam().objectScale);
    stage->addChild(shape);
    render(GetParam().base);
    expectOnly(GetParam().covered, kRed);
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererScale,
                         ::testing::Values(Scaling{2.5, {}, {2, 2, 25, 25}},
                                           Scaling{1, Matrix::scaling(2, 2), {4, 4, 20, 20}},
                                           Scaling{1.5, Matrix::translation(3, 1), {5, 3, 15, 15}},
                                           Scaling{0.5, {}, {2, 2, 5, 5}}));

// Scales a hair off a step (left by arithmetic on a tree's transforms) still blit large art
// at that step instead of filtering it from the next.
TEST(RendererLargeArt, ScaleNoiseKeepsEdgesExact) {
    auto stage = std::make_shared<DisplayObjectContainer>();
    auto wide = box(300, 4, kRed, 10, 2);
    wide->setScaleX(1.0000001);
    stage->addChild(wide);
    auto doubled = box(150, 2, kGreen, 10, 10);
    doubled->setScale(2.0000001);
    stage->addChild(doubled);
    Renderer renderer;
    BitmapData frame(400, 16, false);
    renderer.render(*stage, frame);
    EXPECT_EQ(frame.getPixel32(9, 3), kBlack);
    EXPECT_EQ(frame.getPixel32(10, 3), kRed);
    EXPECT_EQ(frame.getPixel32(309, 3), kRed);
    EXPECT_EQ(frame.getPixel32(310, 3), kBlack);
    EXPECT_EQ(frame.getPixel32(10, 13), kGreen);
    EXPECT_EQ(frame.getPixel32(309, 13), kGreen);
    EXPECT_EQ(frame.getPixel32(310, 13), kBlack);
    EXPECT_EQ(frame.getPixel32(200, 14), kBlack);
}

TEST(RendererLargeArt, TurnsThroughTheFilter) {
    // Too large to keep a picture per step of turn: turned while compositing.
    auto stage = std::make_shared<DisplayObjectContainer>();
    auto bar = box(300, 20, kRed, 20, 20);
    bar->setRotation(30);
    stage->addChild(bar);
    Renderer renderer;
    BitmapData frame(400, 200, false);
    renderer.render(*stage, frame);
    EXPECT_EQ(frame.getPixel32(188, 128), kRed);   // (200, 10) along the turned bar
    EXPECT_EQ(frame.getPixel32(220, 30), kBlack);  // where the upright bar would be
    EXPECT_EQ(frame.getPixel32(14, 25), kBlack);   // before the turned bar's near end
}

TEST_F(RendererTest, BitmapSmoothingChoosesTheFilter) {
    auto checker = std::make_shared<BitmapData>(2, 1, false);
    checker->setPixel32(0, 0, kRed);
    checker->setPixel32(1, 0, kBlue);
    auto bitmap = std::make_shared<Bitmap>(checker, false);
    bitmap->setScale(8);
    stage->addChild(bitmap);
    render();
    EXPECT_EQ(at(7, 3), kRed);
    EXPECT_EQ(at(8, 3), kBlue);

    bitmap->setSmoothing(true);
    render();
    std::uint32_t blended = at(7, 3);
    EXPECT_GT(blended & 0xff, 0u);
    EXPECT_LT((blended >> 16) & 0xff, 0xffu);
}

class RendererSeam : public RendererTest, public ::testing::WithParamInterface<double> {};

// Two halves of a scrolling strip side by side in a container at a fractional x: every column
// is covered, including values whose sums round across a pixel boundary.
TEST_P(RendererSeam, StripHalvesLeaveNoGapColumn) {
    const std::uint32_t land = 0xff336699;
    auto strip = std::make_shared<DisplayObjectContainer>();
    strip->addChild(box(40, 20, land));
    strip->addChild(box(40, 20, land, 40, 0));
    strip->setPosition(GetParam(), 10.25);
    stage->addChild(strip);
    render();
    for (int x = 0; x < frame.width(); ++x) ASSERT_EQ(at(x, 20), land) << "column " << x;
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererSeam,
                         ::testing::Values(-0.5, -7.3, -12.75, std::nextafter(-2.5, -10.0),
                                           std::nextafter(-3.0, -10.0), std::nextafter(-6.5, 0.0)));

TEST(RendererCache, KeepsAPicturePerScaleAndStepOfTurn) {
    Renderer renderer;
    BitmapData frame(64, 64, false);
    auto stage = std::make_shared<DisplayObjectContainer>();
    auto art = std::make_shared<DrawnArt>();
    art->rect({-8, -8, 16, 16}, kRed);  // turns in steps of 5 degrees: 1 pixel at the corners
    auto sprite = std::make_shared<Shape>(art);
    stage->addChild(sprite);
    auto renderAt = [&](double x, double degrees) {
        sprite->setPosition(x, 20.3);
        sprite->setRotation(degrees);
        renderer.render(*stage, frame);
        return renderer.cache().size();
    };
    EXPECT_EQ(renderAt(20, 0), 1u);
    EXPECT_EQ(renderAt(23.7, 0), 1u);
    EXPECT_EQ(renderAt(30.2, 10), 2u);
    EXPECT_EQ(renderAt(31.9, 10.5), 2u);  // the same step
    EXPECT_EQ(renderAt(31.9, 20), 3u);
    EXPECT_EQ(renderAt(40, 10), 3u);
    EXPECT_EQ(renderAt(40, 90), 3u);  // a quarter turn reuses the upright picture
    sprite->setScaleX(-1);
    EXPECT_EQ(renderAt(40, 10), 4u);  // mirrored and turned
    EXPECT_EQ(renderAt(40, 180), 4u);
    sprite->setScale(2);
    EXPECT_EQ(renderAt(40, 0), 5u);
}

// Whether new steps of turn of a 150 x 110 sprite registered at `origin` add pictures to the
// cache (kept turned pictures) or not (turned while compositing).
struct TiltCase {
    const char* name;
    Point origin;
    std::size_t picturesPerNewStep;
};

class RendererTilt : public ::testing::TestWithParam<TiltCase> {};

TEST_P(RendererTilt, KeepsTurnedPicturesOnlyWithinTheRim) {
    Renderer renderer;
    BitmapData frame(300, 300, false);
    auto stage = std::make_shared<DisplayObjectContainer>();
    auto art = std::make_shared<DrawnArt>();
    art->rect({-GetParam().origin.x, -GetParam().origin.y, 150, 110}, kRed);
    auto sprite = std::make_shared<Shape>(art);
    sprite->setPosition(150, 150);
    stage->addChild(sprite);
    auto picturesAt = [&](double tilt) {
        sprite->setRotation(tilt);
        renderer.render(*stage, frame);
        return renderer.cache().size();
    };
    const std::size_t first = picturesAt(-9.6);
    EXPECT_EQ(picturesAt(-9.62), first);  // the same step
    EXPECT_EQ(picturesAt(-5), first + GetParam().picturesPerNewStep);
    EXPECT_EQ(picturesAt(-2), first + 2 * GetParam().picturesPerNewStep);
    EXPECT_EQ(frame.getPixel32(150 + 10, 150 + 10), kRed);
}

INSTANTIATE_TEST_SUITE_P(RendererCache, RendererTilt,
                         ::testing::Values(
                             // The hero's art registers near its centre: a rim of 93 px.
                             TiltCase{"RegisteredAtItsCentre", {75, 55}, 1},
                             // From a corner the rim is 186 px away: filtered while turned.
                             TiltCase{"RegisteredAtACorner", {0, 0}, 0}),
                         [](const auto& tilt) { return std::string(tilt.param.name); });

TEST(RendererCache, StaysWithinItsBudgetAndDropsIdleArt) {
    RendererOptions options;
    options.cacheBudgetBytes = std::size_t{100} * 1024;
    options.evictAfterIdleFrames = 3;
    Renderer renderer(options);
    BitmapData frame(64, 64, false);
    auto stage = std::make_shared<DisplayObjectContainer>();
    // Each picture takes 64 x 64 x 4 = 16 KiB.
    for (int i = 0; i < 20; ++i) {
        stage->removeChildren();
        stage->addChild(box(64, 64, 0xff000000 | unsigned(i * 10)));
        renderer.render(*stage, frame);
        EXPECT_LE(renderer.cache().bytes(), options.cacheBudgetBytes);
        EXPECT_EQ(frame.getPixel32(10, 10), 0xff000000 | unsigned(i * 10));
    }
    EXPECT_EQ(renderer.cache().size(), 4u);  // all four drawn within the last three frames

    stage->removeChildren();
    renderer.render(*stage, frame);
    renderer.render(*stage, frame);
    EXPECT_EQ(renderer.cache().size(), 2u);
    renderer.render(*stage, frame);
    EXPECT_EQ(renderer.cache().size(), 1u);
    renderer.render(*stage, frame);
    EXPECT_EQ(renderer.cache().size(), 0u);
}

class BrokenSvg : public ::testing::TestWithParam<std::string> {};

TEST_P(BrokenSvg, GivesNullptrAndAReason) {
    std::string error;
    EXPECT_EQ(SvgArt::fromData(GetParam(), &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(SvgArt::fromData(GetParam(), nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Svg, BrokenSvg,
    ::testing::Values(
        "", "definitely not svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect",
        "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>"));

TEST(Svg, MissingFileGivesNullptrAndAReason) {
    std::string error;
    EXPECT_EQ(SvgArt::fromFile("/nonexistent/art.svg", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/art.svg"), std::string::npos);
}

TEST_F(RendererTest, SvgArtDrawsAroundItsOrigin) {
    // Red fills the left half of a 20 x 10 document whose registration point is its centre.
    const char* document =
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
        "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/></svg>";
    std::string error;
    auto art = SvgArt::fromData(document, &error, {10, 5});
    ASSERT_NE(art, nullptr) << error;
    EXPECT_EQ(art->bounds(), (Rect{-10, -5, 20, 10}));
    auto viewBoxOnly =
        SvgArt::fromData("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 12'/>", &error);
    ASSERT_NE(viewBoxOnly, nullptr) << error;
    EXPECT_EQ(viewBoxOnly->bounds(), (Rect{0, 0, 30, 12}));

    auto shape = std::make_shared<Shape>(art);
    shape->setPosition(30, 30);
    stage->addChild(box(64, 64, kBlue));
    stage->addChild(shape);
    render();
    expectOnly({20, 25, 10, 10}, kRed, kBlue);
}

// Large art has transparent, translucent and opaque areas, each composited its own way; every
// pixel must come out as blending the whole picture would make it.
TEST(RendererCoverage, MixedAreasOfLargeArtBlendAsAWhole) {
    auto art = std::make_shared<DrawnArt>();
    art->rect({32, 0, 64, 32}, 0x80ffffff)
        .rect({0, 32, 96, 32}, kGreen)
        .rect({0, 64, 96, 32}, 0x80ff0000);
    auto stage = std::make_shared<DisplayObjectContainer>();
    stage->addChild(box(96, 96, kBlue));
    auto shape = std::make_shared<Shape>(art);
    shape->setPosition(5.2, 7);
    stage->addChild(shape);
    Renderer renderer;
    BitmapData frame(96, 96, false);
    renderer.render(*stage, frame);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            int ax = x - 5, ay = y - 7;
            std::uint32_t expected = ay < 0 || ax < 0 ? kBlue
                                     : ay < 32        ? (ax >= 32 ? 0xff8080ff : kBlue)
                                     : ay < 64        ? kGreen
                                                      : 0xff80007f;
            ASSERT_TRUE(argbNear(frame.getPixel32(x, y), expected, 1)) << "at " << x << "," << y;
        }
    }
}

}  // namespace
