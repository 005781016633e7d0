#pragma once

// Which part of the source a screenshot takes.
struct ZPUtilityMobileConstants {
    static constexpr int ZPU_ScreenshotOptionFull = 0;
    static constexpr int ZPU_ScreenshotOptionCenterSquare = 1;
    static constexpr int ZPU_ScreenshotOptionTopPart = 2;
    static constexpr int ZPU_ScreenshotOptionBottomPart = 3;
    static constexpr int ZPU_ScreenshotOptionLeftPart = 4;
    static constexpr int ZPU_ScreenshotOptionRightPart = 5;
};
