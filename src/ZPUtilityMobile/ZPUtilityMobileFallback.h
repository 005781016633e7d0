/*
 * Answers the utility interface with fixed values and empty bodies, so callers can use it without
 * testing for a native half.
 */
#pragma once

#include "ZPUtilityMobile/ZPUtilityMobile.h"

// The utility extension where the program has no native half: no device information, no
// dialogs, no sharing, random values of 0.
class ZPUtilityMobileFallback : public ZPUtilityMobile {
public:
    bool zpIsSupported() override { return false; }
    // No value rather than an empty text, so a caller can tell unknown from blank.
    Text zpGetAppVersion() override { return std::nullopt; }
    Text zpGetTimezone() override { return std::nullopt; }
    Text zpGetDeviceLanguage() override { return std::nullopt; }
    void zpShowSimpleAlert(const std::string&, const std::string&) override {}
    // The callback is dropped without a call, so code that waits for a button answer gets none
    // here.
    void zpShowAlert(const std::string&, const std::string&, const std::string&, const std::string&,
                     AlertCallback) override {}
    double zpGetRandomValue(double) override { return 0; }
    double zpGetRandomValueWithMinAndMax(double, double) override { return 0; }
    void zpSocialShareTextLinkImage(const Text&, const Text&,
                                    const std::shared_ptr<platform::BitmapData>&) override {}
    void zpSocialShareScreenshot(int, const Text&, const Text&) override {}
    void zpSocialShareScreenshotWithRegion(int, int, int, int, const Text&, const Text&) override {}
};
