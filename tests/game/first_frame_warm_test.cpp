#include <gtest/gtest.h>

#include "platform/graphics/BitmapData.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/Renderer.h"
#include "support/RunStage.h"

// The home page as start-up shows it: rasterising its art ahead leaves the first frame nothing
// to rasterise, and the frame is the one drawn without it.
TEST(FirstFrameWarm, TheHomePageNeedsNoPictureTheWarmingDidNotMake) {
    RunStage game(RunStage::Fonts::Content);
    ASSERT_TRUE(game.ready());
    game.initGame();
    const auto& root = *game.runtime().stage().root();
    const int width = game.runtime().stage().width(), height = game.runtime().stage().height();

    platform::Renderer plain;
    platform::BitmapData expected(width, height, false);
    plain.render(root, expected);

    platform::Renderer warmed;
    warmed.warm(root, width, height);
    const std::size_t made = warmed.cache().size();
    EXPECT_GT(made, 10u);
    platform::BitmapData frame(width, height, false);
    warmed.render(root, frame);
    EXPECT_EQ(warmed.cache().size(), made);
    EXPECT_EQ(plain.cache().size(), made);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            differing += frame.getPixel32(x, y) != expected.getPixel32(x, y);
    }
    EXPECT_EQ(differing, 0);
}
