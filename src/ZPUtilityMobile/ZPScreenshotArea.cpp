/*
 * Works out which rectangle of the source a screenshot option covers, by arithmetic on its size
 * alone. The half options split the source at its middle, and the square takes the shorter side
 * and is centred along the longer one.
 */
#include "ZPUtilityMobile/ZPScreenshotArea.h"

#include <cmath>

#include "ZPUtilityMobile/ZPUtilityMobileConstants.h"

namespace {

// Halves round upwards: 383.5 becomes 384.
double roundHalfUp(double x) {
    return std::floor(x + 0.5);
}

}  // namespace

platform::Rect zpScreenshotArea(double w, double h, int screenshotOption) {
    const double cx = w / 2;
    const double cy = h / 2;
    switch (screenshotOption) {
        case ZPUtilityMobileConstants::ZPU_ScreenshotOptionCenterSquare:
            // For 1024 by 767, x is 512 - 383.5 = 128.5, rounded to 129, and the side is 767.
            if (w > h) return {roundHalfUp(cx - h / 2), 0, roundHalfUp(h), roundHalfUp(h)};
            // Equal sides come here too; 600 by 800 gives y = 400 - 300 = 100 and a side of 600.
            return {0, roundHalfUp(cy - w / 2), roundHalfUp(w), roundHalfUp(w)};
        case ZPUtilityMobileConstants::ZPU_ScreenshotOptionTopPart:
            return {0, 0, w, roundHalfUp(h / 2)};
        case ZPUtilityMobileConstants::ZPU_ScreenshotOptionBottomPart:
            return {0, roundHalfUp(h / 2), w, roundHalfUp(h / 2)};
        case ZPUtilityMobileConstants::ZPU_ScreenshotOptionLeftPart:
            return {0, 0, roundHalfUp(w / 2), h};
        case ZPUtilityMobileConstants::ZPU_ScreenshotOptionRightPart:
            return {roundHalfUp(w / 2), 0, roundHalfUp(w / 2), h};
        default:
            return {0, 0, w, h};
    }
}
