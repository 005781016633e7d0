/*
 * Builds a small page of vector art and checks that warming a renderer before its first frame
 * changes when pictures are made, not what is drawn. One test compares a warmed renderer with a
 * cold one on the same page, by cache size and then pixel by pixel. The other adds art after
 * warming and checks that the next frame rasterises just that addition. The cache size is the
 * shared measure, so it is read before the render that might change it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/graphics/BitmapData.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SvgArt.h"

using namespace platform;

namespace {

std::shared_ptr<SvgArt> ellipse(const std::string& fill) {
    std::string error;
    auto art = SvgArt::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='16'>"
        "<ellipse cx='12' cy='8' rx='11' ry='7' fill='" +
            fill + "'/></svg>",
        &error);
    // A parse failure is recorded with the parser's message but does not stop the helper, so a
    // null pointer would still be returned.
    EXPECT_NE(art, nullptr) << error;
    return art;
}

std::shared_ptr<Shape> placed(std::shared_ptr<const Art> art, double x, double y, double scale) {
    auto shape = std::make_shared<Shape>(std::move(art));
    shape->setPosition(x, y);
    shape->setScale(scale);
    return shape;
}

std::shared_ptr<Shape> svgShape(const std::string& fill, double x, double y, double scale) {
    return placed(ellipse(fill), x, y, scale);
}

// A first page in small: art placed plainly and scaled, one document at two scales, art hidden
// and art off the frame, which no frame draws.
std::shared_ptr<DisplayObjectContainer> firstPage() {
    auto page = std::make_shared<DisplayObjectContainer>();
    auto backdrop = std::make_shared<DrawnArt>();
    backdrop->rect({0, 0, 96, 64}, 0xff3060a0);
    page->addChild(std::make_shared<Shape>(backdrop));
    page->addChild(svgShape("#ff0000", 4, 4, 1));
    page->addChild(svgShape("#00ff00", 30, 10, 1.5));
    // Both placements hold the same art object, so the two scales are two uses of one document
    // rather than of two equal ones.
    auto twice = ellipse("#0000ff");
    page->addChild(placed(twice, 10, 30, 1));
    page->addChild(placed(twice, 50, 30, 2.25));
    auto hidden = svgShape("#ffff00", 60, 4, 1);
    hidden->setVisible(false);
    page->addChild(hidden);
    page->addChild(svgShape("#ff00ff", 400, 4, 1));
    return page;
}

TEST(RendererWarm, MakesExactlyThePicturesTheFrameUsesAndDrawsTheSameFrame) {
    auto page = firstPage();
    Renderer plain;
    BitmapData expected(96, 64, false);
    plain.render(*page, expected);

    Renderer warmed;
    warmed.warm(*page, 96, 64);
    const std::size_t made = warmed.cache().size();
    EXPECT_EQ(made, plain.cache().size());
    BitmapData frame(96, 64, false);
    warmed.render(*page, frame);
    // The frame found every picture it needed already made.
    EXPECT_EQ(warmed.cache().size(), made);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            ASSERT_EQ(frame.getPixel32(x, y), expected.getPixel32(x, y)) << x << "," << y;
        }
    }
}

TEST(RendererWarm, AWarmedCacheStillRasterisesWhatComesLater) {
    auto page = firstPage();
    Renderer renderer;
    renderer.warm(*page, 96, 64);
    const std::size_t made = renderer.cache().size();
    page->addChild(svgShape("#00ffff", 20, 10, 2));
    BitmapData frame(96, 64, false);
    renderer.render(*page, frame);
    EXPECT_EQ(renderer.cache().size(), made + 1);
    // The 24x16 art at scale 2 covers 48x32, so its middle lies 24,16 from its position. The mask
    // drops alpha.
    EXPECT_EQ(frame.getPixel32(20 + 24, 10 + 16) & 0xffffff, 0x00ffffu);  // its centre
}

}  // namespace
