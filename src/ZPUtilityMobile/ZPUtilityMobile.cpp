/*
 * Holds what both implementations of the utility extension share: creating the session's object on
 * first use, and taking screenshots. A screenshot first settles on an area, then draws the source
 * into a bitmap of that size, with no native call of its own.
 */
#include "ZPUtilityMobile/ZPUtilityMobile.h"

#include "ZPUtilityMobile/ZPScreenshotArea.h"
#include "ZPUtilityMobile/ZPUtilityMobileDevice.h"
#include "ZPUtilityMobile/ZPUtilityMobileFallback.h"
#include "game/GameSession.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/native/NativeRegistry.h"

ZPUtilityMobile& ZPUtilityMobile::getInstance() {
    auto& instance = GameSession::current().utilityMobile;
    if (!instance) {
        platform::NativeRegistry& registry = platform::current::native();
        if (registry.isRegistered(EXTENSION_ID)) {
            instance.reset(new ZPUtilityMobileDevice(registry));
        } else {
            instance.reset(new ZPUtilityMobileFallback());
        }
    }
    return *instance;
}

bool ZPUtilityMobile::instanceExists() {
    return GameSession::exists() && GameSession::current().utilityMobile != nullptr;
}

std::shared_ptr<platform::BitmapData> ZPUtilityMobile::zpTakeScreenshot(
    const platform::DisplayObject* sourceDrawable, int screenshotOption,
    const std::optional<platform::Rect>& customArea) const {
    if (!sourceDrawable) return nullptr;
    const platform::Rect area =
        customArea
            ? *customArea
            : zpScreenshotArea(sourceDrawable->width(), sourceDrawable->height(), screenshotOption);
    // The casts drop any fraction, so a custom area 100.7 wide gives a bitmap 100 pixels wide.
    auto shot = std::make_shared<platform::BitmapData>(
        static_cast<int>(area.width), static_cast<int>(area.height), false, 0xFFFFFFFF);
    // Shifts the area's top left corner to the bitmap's origin: for an area at (129, 0), the
    // source point (129, 0) lands on pixel (0, 0).
    shot->draw(*sourceDrawable, platform::Matrix::translation(-area.x, -area.y), nullptr, true);
    return shot;
}
