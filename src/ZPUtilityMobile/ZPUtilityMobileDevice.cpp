/*
 * Turns each utility call into a named native function with JSON arguments, and checks the type of
 * an answer before using it. Null or a wrong type becomes no text, false or 0, so a missing
 * context needs no handling in the single methods. The alert's answer is the one that arrives
 * later: its callback waits in alertCallback_ until a status event reaches onStatus().
 */
#include "ZPUtilityMobile/ZPUtilityMobileDevice.h"

#include <charconv>
#include <utility>

#include "ZPUtilityMobile/ZPNativeBitmap.h"
#include "platform/app/Log.h"
#include "platform/native/ExtensionContext.h"

namespace {

// An absent text goes over as JSON null rather than an empty string, and keeps its place in the
// argument list.
nlohmann::json orNull(const ZPUtilityMobile::Text& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

double numberOrZero(const nlohmann::json& value) {
    return value.is_number() ? value.get<double>() : 0;
}

}  // namespace

ZPUtilityMobileDevice::ZPUtilityMobileDevice(platform::NativeRegistry& registry) {
    if (instanceExists()) {
        platform::log("ZPUtilityMobile error: use the getInstance()");
        return;
    }
    context_ = registry.createContext(EXTENSION_ID);
    if (!context_) {
        platform::log("ZPUtilityMobile error: context not initialized.");
        return;
    }
    statusListener_ = context_->addTypedListener<platform::StatusEvent>(
        platform::StatusEvent::STATUS, [this](platform::StatusEvent& e) { onStatus(e); });
}

nlohmann::json ZPUtilityMobileDevice::call(const std::string& function,
                                           const std::vector<nlohmann::json>& args) {
    // The null result fails the string, boolean and number checks of the callers, which gives
    // their default answers.
    if (!context_) return nullptr;
    return context_->call(function, args);
}

ZPUtilityMobile::Text ZPUtilityMobileDevice::textResult(const std::string& function) {
    nlohmann::json result = call(function);
    // Tested first because get() throws when the JSON holds another type.
    if (!result.is_string()) return std::nullopt;
    return result.get<std::string>();
}

bool ZPUtilityMobileDevice::zpIsSupported() {
    nlohmann::json result = call("zpIsSupported");
    return result.is_boolean() && result.get<bool>();
}

ZPUtilityMobile::Text ZPUtilityMobileDevice::zpGetAppVersion() {
    return textResult("zpGetAppVersion");
}

ZPUtilityMobile::Text ZPUtilityMobileDevice::zpGetTimezone() {
    return textResult("zpGetTimezone");
}

ZPUtilityMobile::Text ZPUtilityMobileDevice::zpGetDeviceLanguage() {
    return textResult("zpGetDeviceLanguage");
}

void ZPUtilityMobileDevice::zpShowSimpleAlert(const std::string& title,
                                              const std::string& message) {
    call("zpShowSimpleAlertView", {title, message});
}

void ZPUtilityMobileDevice::zpShowAlert(const std::string& title, const std::string& message,
                                        const std::string& buttonOption1,
                                        const std::string& buttonOption2, AlertCallback callback) {
    // Stored before the native call, so an answer that arrives during the call finds it. There is
    // one slot: a second alert replaces the callback of a first still unanswered.
    alertCallback_ = std::move(callback);
    call("zpShowAlertViewWithOptions", {title, message, buttonOption1, buttonOption2});
}

double ZPUtilityMobileDevice::zpGetRandomValue(double maxValue) {
    // The braces make a list of one argument, not a list of maxValue elements.
    return numberOrZero(call("zpGetRandomValue", {maxValue}));
}

double ZPUtilityMobileDevice::zpGetRandomValueWithMinAndMax(double minValue, double maxValue) {
    return numberOrZero(call("zpGetRandomValueWithMinAndMax", {minValue, maxValue}));
}

void ZPUtilityMobileDevice::zpSocialShareTextLinkImage(
    const Text& urlString, const Text& plainText,
    const std::shared_ptr<platform::BitmapData>& imageData) {
    nlohmann::json image = imageData ? ZPNativeBitmap::toJson(*imageData) : nlohmann::json();
    call("zpSocialShareTextLinkImage", {orNull(urlString), orNull(plainText), image});
}

void ZPUtilityMobileDevice::zpSocialShareScreenshot(int screenshotOption, const Text& urlString,
                                                    const Text& plainText) {
    // The option comes first in this method but last in the native argument list.
    call("zpSocialShareScreenshot", {orNull(urlString), orNull(plainText), screenshotOption});
}

void ZPUtilityMobileDevice::zpSocialShareScreenshotWithRegion(int rectX, int rectY, int rectWidth,
                                                              int rectHeight, const Text& urlString,
                                                              const Text& plainText) {
    call("zpSocialShareScreenshotWithRegion",
         {orNull(urlString), orNull(plainText), rectX, rectY, rectWidth, rectHeight});
}

void ZPUtilityMobileDevice::onStatus(const platform::StatusEvent& event) {
    if (event.code() != ZP_ALERT_CLICK) return;
    // Emptied before the callback runs, so the callback may itself open another alert without
    // losing the new callback.
    AlertCallback callback = std::exchange(alertCallback_, {});
    if (!callback) return;
    const std::string& level = event.level();
    int buttonIndex = 0;
    auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), buttonIndex);
    // The whole text must be a number: "1" gives 1, while an empty text, "1x" or a value too large
    // for int is only logged.
    if (ec != std::errc() || end != level.data() + level.size()) {
        platform::log("ZPUtilityMobile: the alert answer '" + level + "' is not a button index");
        return;
    }
    callback(buttonIndex);
}
