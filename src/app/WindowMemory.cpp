/*
 * Carries the window's size and fullscreen choice between a store's JSON and a WindowChoice. On
 * the way in each value is checked, so that a damaged one falls back to the default by itself; on
 * the way out the store is written only after a change.
 */
#include "app/WindowMemory.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/app/Log.h"

namespace {

constexpr const char* kWidth = "width";
constexpr const char* kHeight = "height";
constexpr const char* kFullscreen = "fullscreen";

nlohmann::json asJson(const WindowChoice& choice) {
    return {{kWidth, choice.windowed.width},
            {kHeight, choice.windowed.height},
            {kFullscreen, choice.fullscreen}};
}

std::optional<WindowSize> rememberedSize(const nlohmann::json& data) {
    const auto width = data.find(kWidth);
    const auto height = data.find(kHeight);
    // Nothing remembered is ordinary and passes silently; only one side of the two is logged as
    // damaged.
    if (width == data.end() && height == data.end()) return std::nullopt;
    if (width != data.end() && height != data.end() && width->is_number_integer() &&
        height->is_number_integer()) {
        // Read wide first, so that a huge number is refused rather than wrapped round to a sane
        // one.
        auto side = [](const nlohmann::json& value) {
            const auto wide = value.get<long long>();
            // A side that is too large or negative becomes 0, leaving the refusal to the check
            // below.
            return wide > kLargestWindowSide ? 0 : static_cast<int>(std::max(wide, 0LL));
        };
        const WindowSize size{side(*width), side(*height)};
        if (isSensibleWindowSize(size)) return size;
    }
    platform::log("Window memory: ignoring the remembered size " +
                  (width == data.end() ? std::string("(none)") : width->dump()) + " x " +
                  (height == data.end() ? std::string("(none)") : height->dump()));
    return std::nullopt;
}

}  // namespace

WindowChoice chooseWindow(const WindowChoice& remembered, std::optional<WindowSize> askedSize,
                          bool askedFullscreen) {
    WindowChoice choice = remembered;
    // Asking for 800 x 600 over a remembered fullscreen opens a window; asking for fullscreen too
    // sets it again below, with 800 x 600 kept.
    if (askedSize) {
        choice.windowed = *askedSize;
        choice.fullscreen = false;
    }
    if (askedFullscreen) choice.fullscreen = true;
    return choice;
}

WindowChoice WindowMemory::recall(const WindowChoice& defaults) const {
    const nlohmann::json& data = store_->data();
    WindowChoice choice = defaults;
    if (auto size = rememberedSize(data)) choice.windowed = *size;
    const auto fullscreen = data.find(kFullscreen);
    if (fullscreen != data.end()) {
        if (fullscreen->is_boolean()) {
            choice.fullscreen = fullscreen->get<bool>();
        } else {
            platform::log("Window memory: ignoring the remembered fullscreen choice " +
                          fullscreen->dump());
        }
    }
    return choice;
}

void WindowMemory::remember(const WindowChoice& choice) {
    nlohmann::json wanted = asJson(choice);
    if (store_->data() == wanted) return;
    // Replaces the whole document, so any other key in this store is dropped.
    store_->data() = std::move(wanted);
    store_->flush();
}
