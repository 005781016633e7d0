// The settings reader on any text: it never crashes or throws, and settings it accepts hold no
// control character in a value and no plain-http root off this machine.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/ZPSettings.h"
#include "game/ZPSettingsBuiltIn.h"

// The reader alone is under test; the compiled-in settings are not.
std::string_view zpBuiltInSettingsText() {
    return "{}";
}

namespace {

void requireSafe(const std::string& value) {
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        abort();
    }
}

void requireSafeRoot(const std::string& root) {
    std::string lower = root;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower.starts_with("https://")) return;
    for (const char* loopback : {"http://127.", "http://localhost", "http://[::1]"}) {
        if (lower.starts_with(loopback)) return;
    }
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto settings = ZPSettings::fromJsonText(text, error);
    if (!settings) {
        if (error.empty()) abort();
        return 0;
    }
    for (const ZPBackendSettings* set : {&settings->production, &settings->development}) {
        requireSafeRoot(set->parseRoot);
        for (const std::string* value : {&set->parseRoot, &set->appId, &set->restKey}) {
            requireSafe(*value);
        }
    }
    for (const std::string* value : {&settings->analyticsTrackingId, &settings->iosLeaderboardId,
                                     &settings->pushSenderId, &settings->consumableItemsKeyAffix,
                                     &settings->themeKeyAffix, &settings->treasureGiftKeyAffix}) {
        requireSafe(*value);
    }
    return 0;
}
