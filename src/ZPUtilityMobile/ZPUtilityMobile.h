#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Rect.h"
#include "platform/graphics/BitmapData.h"

// The game's utility extension: device information, native alerts, native random numbers and
// social sharing. A device implementation talks to the native half; where the program has no
// half for the extension the fallback answers with neutral values. Screenshots run in the game
// on both.
class ZPUtilityMobile : public platform::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.quillmar.ZPUtilityMobile";
    static constexpr const char* ZP_ALERT_CLICK = "ZP_ALERT_CLICK";

    using Text = std::optional<std::string>;
    using AlertCallback = std::function<void(int buttonIndex)>;

    // The first call picks the device implementation when the current runtime has a half for
    // the extension, the fallback otherwise.
    static ZPUtilityMobile& getInstance();

    virtual bool zpIsSupported() = 0;
    virtual Text zpGetAppVersion() = 0;
    virtual Text zpGetTimezone() = 0;
    virtual Text zpGetDeviceLanguage() = 0;
    virtual void zpShowSimpleAlert(const std::string& title, const std::string& message) = 0;
    // The chosen button arrives later; only the latest callback is kept.
    virtual void zpShowAlert(const std::string& title, const std::string& message,
                             const std::string& buttonOption1, const std::string& buttonOption2,
                             AlertCallback callback = {}) = 0;
    virtual double zpGetRandomValue(double maxValue) = 0;
    virtual double zpGetRandomValueWithMinAndMax(double minValue, double maxValue) = 0;
    virtual void zpSocialShareTextLinkImage(
        const Text& urlString = std::nullopt, const Text& plainText = std::nullopt,
        const std::shared_ptr<platform::BitmapData>& imageData = nullptr) = 0;
    virtual void zpSocialShareScreenshot(int screenshotOption = 0,
                                         const Text& urlString = std::nullopt,
                                         const Text& plainText = std::nullopt) = 0;
    virtual void zpSocialShareScreenshotWithRegion(int rectX = 0, int rectY = 0, int rectWidth = 0,
                                                   int rectHeight = 0,
                                                   const Text& urlString = std::nullopt,
                                                   const Text& plainText = std::nullopt) = 0;

    // An opaque picture of the source on white: the custom area when given, else the area of
    // the option (see ZPUtilityMobileConstants). None for no source.
    std::shared_ptr<platform::BitmapData> zpTakeScreenshot(
        const platform::DisplayObject* sourceDrawable, int screenshotOption = 0,
        const std::optional<platform::Rect>& customArea = std::nullopt) const;

protected:
    ZPUtilityMobile() = default;
    static bool instanceExists();
};
