/*
 * Carries out the utility extension's calls on a desktop: it answers questions about the machine,
 * shows or logs alerts, and saves shares as PNG files. The dispatcher picks the work by function
 * name, and the helpers read their arguments by position, taking missing texts as empty. A share
 * method ends in one log line that tells the saved file or why there is none. An alert's choice
 * goes back as a status event, not as a return value.
 */
#include "app/native/DesktopUtilityHalf.h"

#include <SDL.h>

#include <utility>

#include "ZPUtilityMobile/ZPNativeBitmap.h"
#include "ZPUtilityMobile/ZPScreenshotArea.h"
#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "app/native/DeviceLanguage.h"
#include "app/native/DeviceTimeZone.h"
#include "platform/app/Log.h"

using nlohmann::json;

namespace {

// A missing argument and one of another type both read as empty text, so callers need no count
// check first.
std::string textAt(const std::vector<json>& args, std::size_t i) {
    return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : std::string();
}

// Guards the get<double> and get<int> calls, which throw on values that are not numbers. For
// example, first 2 and count 4 need at least six arguments and check indexes 2 to 5.
bool numbersAt(const std::vector<json>& args, std::size_t first, std::size_t count) {
    if (args.size() < first + count) return false;
    for (std::size_t i = first; i < first + count; ++i) {
        if (!args[i].is_number()) return false;
    }
    return true;
}

}  // namespace

// shares_ and random_ are built from setup_, not from the moved-from parameter; this works because
// setup_ is declared first in the class and so is initialised first.
DesktopUtilityHalf::DesktopUtilityHalf(Setup setup)
    : setup_(std::move(setup)), shares_(setup_.sharesFolder), random_(setup_.seed) {}

// Questions return their answer at once, while alerts, shares, unknown names and unusable numbers
// end in the null at the bottom. The message box blocks, so a click's status event is emitted
// before this call returns.
json DesktopUtilityHalf::call(const std::string& function, const std::vector<json>& args) {
    if (function == "zpIsSupported") return true;
    if (function == "zpGetAppVersion") return setup_.appVersion;
    if (function == "zpGetTimezone") {
        std::optional<std::string> zone = deviceTimeZone();
        return zone ? json(*zone) : json();
    }
    if (function == "zpGetDeviceLanguage") return deviceLanguage();
    if (function == "zpShowSimpleAlertView") {
        showSimpleAlert(args);
    } else if (function == "zpShowAlertViewWithOptions") {
        showAlertWithOptions(args);
    } else if (function == "zpGetRandomValue") {
        if (numbersAt(args, 0, 1)) return randomValue(0, args[0].get<double>());
    } else if (function == "zpGetRandomValueWithMinAndMax") {
        if (numbersAt(args, 0, 2)) return randomValue(args[0].get<double>(), args[1].get<double>());
    } else if (function == "zpSocialShareTextLinkImage") {
        shareImage(args);
    } else if (function == "zpSocialShareScreenshot") {
        // The screenshot option is the third argument, after link and text; 0 stands in when it is
        // missing or no number.
        shareScreen(args, nullptr, numbersAt(args, 2, 1) ? args[2].get<int>() : 0);
    } else if (function == "zpSocialShareScreenshotWithRegion") {
        if (!numbersAt(args, 2, 4)) return nullptr;
        // Going through int drops fractions, so the cut starts and ends on whole pixels: 10.7
        // becomes 10.
        platform::Rect region{double(args[2].get<int>()), double(args[3].get<int>()),
                              double(args[4].get<int>()), double(args[5].get<int>())};
        shareScreen(args, &region, 0);
    }
    return nullptr;
}

void DesktopUtilityHalf::showSimpleAlert(const std::vector<json>& args) {
    const std::string title = textAt(args, 0);
    const std::string message = textAt(args, 1);
    if (setup_.headless) {
        platform::log("Native alert: '" + title + "' '" + message + "'");
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                 nullptr) != 0) {
        platform::log(std::string("Native alert: cannot show a message box: ") + SDL_GetError());
    }
}

void DesktopUtilityHalf::showAlertWithOptions(const std::vector<json>& args) {
    const std::string title = textAt(args, 0);
    const std::string message = textAt(args, 1);
    const std::string option1 = textAt(args, 2);
    const std::string option2 = textAt(args, 3);
    if (setup_.headless) {
        platform::log("Native alert: '" + title + "' '" + message + "' buttons '" + option1 +
                      "' '" + option2 + "', no window to answer it");
        return;
    }
    // Button 0 is the first option (Return), button 1 the second (Escape).
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, option1.c_str()},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, option2.c_str()}};
    // The box and its buttons only point into the local strings, which must stay alive and
    // unchanged until SDL_ShowMessageBox returns.
    const SDL_MessageBoxData box{
        SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), message.c_str(), 2, buttons, nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        platform::log(std::string("Native alert: cannot show a message box: ") + SDL_GetError());
        return;
    }
    // Closing the box without a button answers nothing.
    if (chosen >= 0) emitStatus(ZPUtilityMobile::ZP_ALERT_CLICK, std::to_string(chosen));
}

json DesktopUtilityHalf::randomValue(double minValue, double maxValue) {
    // Scales a draw from 0 up to but not including 1: with limits 10 and 20, a draw of 0.25 gives
    // 12.5. Equal limits give that value, and swapped limits still work, which the distribution
    // itself would not allow.
    return minValue + (maxValue - minValue) * std::uniform_real_distribution<double>(0, 1)(random_);
}

void DesktopUtilityHalf::logShared(const std::vector<json>& args, const std::string& what) {
    std::string line = "Native share: " + what;
    if (const std::string link = textAt(args, 0); !link.empty()) line += ", link '" + link + "'";
    if (const std::string text = textAt(args, 1); !text.empty()) line += ", text '" + text + "'";
    platform::log(line);
}

void DesktopUtilityHalf::shareImage(const std::vector<json>& args) {
    // A share without an image is valid: its link and text are logged and no file is made.
    if (args.size() < 3 || args[2].is_null()) {
        logShared(args, "no image");
        return;
    }
    std::optional<platform::Bytes> png = ZPNativeBitmap::pngFrom(args[2]);
    if (!png) {
        platform::log("Native share: the image is not a bitmap");
        return;
    }
    std::optional<std::filesystem::path> file = shares_.savePng(*png);
    if (!file) {
        platform::log("Native share: cannot save the image under " + setup_.sharesFolder.string());
        return;
    }
    logShared(args, "image saved to " + file->string());
}

void DesktopUtilityHalf::shareScreen(const std::vector<json>& args, const platform::Rect* area,
                                     int screenshotOption) {
    // An unset capture function and a null picture are handled alike, by the check below.
    std::shared_ptr<platform::BitmapData> screen =
        setup_.captureScreen ? setup_.captureScreen() : nullptr;
    if (!screen) {
        platform::log("Native share: no screen to capture");
        return;
    }
    // A given area wins, and the option counts only without one.
    const platform::Rect cut =
        area ? *area : zpScreenshotArea(screen->width(), screen->height(), screenshotOption);
    platform::BitmapData shot(static_cast<int>(cut.width), static_cast<int>(cut.height), false,
                              0xFFFFFFFF);
    // Shifting the screen by minus the cut's corner brings that corner to the origin: for a cut at
    // (40, 30), screen point (40, 30) lands on (0, 0) of the shot.
    shot.draw(*screen, platform::Matrix::translation(-cut.x, -cut.y));
    std::optional<std::filesystem::path> file = shares_.savePng(shot);
    if (!file) {
        platform::log("Native share: cannot save the screenshot under " +
                      setup_.sharesFolder.string());
        return;
    }
    logShared(args, "screenshot saved to " + file->string());
}
