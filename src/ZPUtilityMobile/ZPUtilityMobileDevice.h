/*
 * Declares the implementation that forwards to a native context and converts its JSON answers. The
 * public methods go through call(), directly or by textResult(), while the answer to an alert
 * comes back separately through onStatus().
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "platform/native/NativeRegistry.h"
#include "platform/native/StatusEvent.h"

// The utility extension through its native half. Without a context (a second object beside
// the instance, or a half that would not open) it answers as the fallback does.
class ZPUtilityMobileDevice : public ZPUtilityMobile {
public:
    explicit ZPUtilityMobileDevice(platform::NativeRegistry& registry);

    bool zpIsSupported() override;
    Text zpGetAppVersion() override;
    Text zpGetTimezone() override;
    Text zpGetDeviceLanguage() override;
    void zpShowSimpleAlert(const std::string& title, const std::string& message) override;
    void zpShowAlert(const std::string& title, const std::string& message,
                     const std::string& buttonOption1, const std::string& buttonOption2,
                     AlertCallback callback) override;
    double zpGetRandomValue(double maxValue) override;
    double zpGetRandomValueWithMinAndMax(double minValue, double maxValue) override;
    void zpSocialShareTextLinkImage(
        const Text& urlString, const Text& plainText,
        const std::shared_ptr<platform::BitmapData>& imageData) override;
    void zpSocialShareScreenshot(int screenshotOption, const Text& urlString,
                                 const Text& plainText) override;
    void zpSocialShareScreenshotWithRegion(int rectX, int rectY, int rectWidth, int rectHeight,
                                           const Text& urlString, const Text& plainText) override;

private:
    // Gives JSON null when there is no context, so callers check the type before reading a value.
    nlohmann::json call(const std::string& function, const std::vector<nlohmann::json>& args = {});
    // No text for anything but a JSON string.
    Text textResult(const std::string& function);
    // Acts on the alert click code only; other status events are ignored.
    void onStatus(const platform::StatusEvent& event);

    std::shared_ptr<platform::ExtensionContext> context_;
    // Holds the callback of the latest alert until its answer comes, then is emptied.
    AlertCallback alertCallback_;
};
