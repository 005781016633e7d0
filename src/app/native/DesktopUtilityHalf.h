#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/native/ShareFolder.h"
#include "platform/graphics/BitmapData.h"
#include "platform/native/NativeHalf.h"

// The utility extension on this machine: the build's version, the machine's time zone and
// language, alerts as SDL message boxes (logged when there is no window) and shares saved as
// PNG files.
class DesktopUtilityHalf : public platform::NativeHalf {
public:
    struct Setup {
        std::string appVersion;
        // No window: alerts are logged and answer nothing.
        bool headless = true;
        std::filesystem::path sharesFolder;
        // The picture the window shows now.
        std::function<std::shared_ptr<platform::BitmapData>()> captureScreen;
        std::uint64_t seed = 0;
    };

    explicit DesktopUtilityHalf(Setup setup);

    nlohmann::json call(const std::string& function,
                        const std::vector<nlohmann::json>& args) override;

private:
    void showSimpleAlert(const std::vector<nlohmann::json>& args);
    void showAlertWithOptions(const std::vector<nlohmann::json>& args);
    nlohmann::json randomValue(double minValue, double maxValue);
    void shareImage(const std::vector<nlohmann::json>& args);
    // The screen, cut to an area (whole screen when area is null).
    void shareScreen(const std::vector<nlohmann::json>& args, const platform::Rect* area,
                     int screenshotOption);
    void logShared(const std::vector<nlohmann::json>& args, const std::string& what);

    Setup setup_;
    ShareFolder shares_;
    std::mt19937_64 random_;
};
