#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ZPGameUtils.h"
#include "platform/display/Clip.h"
#include "platform/events/EventDispatcher.h"

// The player's world theme and hero skin: both kept enciphered in the store, and every answer
// of the game that depends on the theme (pages of the scenery and the enemies, clouds, text
// colour, music).
class ZPThemeManager : public ZPGameUtils {
public:
    static constexpr int ZP_THEME_DEFAULT = 1;
    static constexpr int ZP_THEME_SEA = 2;
    static constexpr int ZP_THEME_SPACE = 3;
    static constexpr int ZP_THEME_DESERT = 4;

    static constexpr int ZP_HERO_SKIN_DEFAULT = 1;
    static constexpr int ZP_HERO_SKIN_COLOR_RED = 2;
    static constexpr int ZP_HERO_SKIN_COLOR_GREEN = 3;
    static constexpr int ZP_HERO_SKIN_COLOR_BLUE = 4;
    static constexpr int ZP_HERO_SKIN_COLOR_PINK = 5;
    static constexpr int ZP_HERO_SKIN_COLOR_VIOLET = 6;
    static constexpr int ZP_HERO_SKIN_COLOR_WHITE = 7;
    static constexpr int ZP_HERO_SKIN_SEA = 8;
    static constexpr int ZP_HERO_SKIN_SPACE = 9;

    // The first call creates the manager (the global object first, for the root clip, when one
    // is given) and reads both choices from the store; later calls ignore the clip.
    static ZPThemeManager& getInstance(std::shared_ptr<platform::Clip> timeline = nullptr);

    int getThemeIndex(bool fetchFromDisk = false);
    // Stores the theme and raises "ZP_ON_THEME_CHANGED"; false, changing nothing, when it
    // cannot be enciphered (no installation id).
    bool setThemeIndex(int themeIndex);
    int getHeroSkinIndex(bool fetchFromDisk = false);
    // Stores the skin, raises "ZP_ON_HERO_SKIN_CHANGED" and shows it on the hero; false,
    // changing nothing, when it cannot be enciphered.
    bool setHeroSkinIndex(int heroSkinIndex);

    // Pages of the theme's clips; a theme outside 1 to 4 answers as the default theme.
    int getFixedBackgroundFrameIndex();
    int getDynamicFrontLandFrameIndex();
    int getDynamicBackLandFrameIndex();
    // One of the theme's two enemy looks, drawn anew at each call.
    int getEnemy1FrameIndex();
    int getEnemy2FrameIndex();
    int getExplosionEnemyFrameIndex();
    int getStaticStartBackgroundFrameIndex();
    bool showClouds();
    // 24-bit RGB.
    std::uint32_t getTextColor();
    // The library name of the theme's music.
    std::string getBackgroundThemeSound();

    // The root clip's fixed background and land layers show the theme's pages.
    void refreshBackgroundTheme();
    // The top bar's texts and the info text take the theme's colour.
    void refreshTextColorTheme();

    [[nodiscard]] platform::Subscription zpAddEventListener(
        const std::string& eventKey, platform::EventDispatcher::Listener listener);

    int currentThemeIndex = ZP_THEME_DEFAULT;
    int currentHeroSkinIndex = ZP_HERO_SKIN_DEFAULT;
    bool themeIndexFetchedAtLeastOnce = false;
    bool heroSkinIndexFetchedAtLeastOnce = false;

private:
    ZPThemeManager() = default;

    // A theme in 1 to 4: the current one, or the default.
    int knownTheme();
    // Reads an entry of the stored record into `current`; the default when it cannot.
    int readIndex(const char* entry, int defaultIndex, int& current, bool& fetched,
                  bool fetchFromDisk);
    // Enciphers and stores an entry of the record; false when there is no key.
    bool writeIndex(const char* entry, int index);
    void raise(const char* eventName);

    platform::EventDispatcher dispatcher;
};
