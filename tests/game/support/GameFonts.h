#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ZPBitmapFonts.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentResources.h"

enum class GameFonts {
    Loaded,
    // Some font's descriptor or sheet is missing (the build bakes the sheets).
    Missing,
    // The session's registry was made before, without the content's fonts.
    MadeEarlier,
};

// Puts the content's thirteen bitmap fonts into the current session's font registry, as
// start-up does. The registry loads once per session, so this must run before anything on stage
// sets a text.
inline GameFonts loadGameFonts() {
    platform::ContentLoader loader(platform::ContentSearchPath(
        {std::string(ZP_SOURCE_DIR) + "/content", std::string(ZP_GENERATED_CONTENT_DIR)}));
    // The registry reads the twins baked at twice the size later, so it shares the resources.
    auto resources = std::make_shared<platform::ContentResources>();
    platform::ContentReport report;
    loader.loadFonts(*resources, report);
    auto asked = std::make_shared<bool>(false);
    const ZPBitmapFonts& fonts = ZPBitmapFonts::getInstance(
        [resources, asked](const std::string& name) {
            *asked = true;
            return resources->bytes(name);
        },
        [resources](const std::string& name) { return resources->bitmap(name); });
    if (!*asked) return GameFonts::MadeEarlier;
    for (int type = 0; type < ZPBitmapFonts::FONT_COUNT; ++type) {
        if (!fonts.isLoaded(type)) return GameFonts::Missing;
    }
    return GameFonts::Loaded;
}

// Fails the case unless the fonts are loaded.
inline void requireGameFonts(GameFonts state) {
    switch (state) {
        case GameFonts::Loaded:
            return;
        case GameFonts::Missing:
            FAIL() << "the content's fonts are missing: build the zp_fonts target";
        case GameFonts::MadeEarlier:
            FAIL() << "the session's font registry was made before the fonts were loaded";
    }
}
