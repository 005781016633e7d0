/*
 * Gives senders and listeners one shared spelling for each event that passes through
 * MyEventBroadcuster. The text can differ from the constant's name: ON_THEME_CHANGED stands for
 * "ZP_ON_THEME_CHANGED".
 */
#pragma once

// Names of the application's events.
struct MyConstants {
    static constexpr const char* APPLICATION_ACTIVATED = "APPLICATION_ACTIVATED";
    static constexpr const char* APPLICATION_DEACTIVATED = "APPLICATION_DEACTIVATED";
    static constexpr const char* GC_ICON_CLICKED = "GC_ICON_CLICKED";
    static constexpr const char* ON_MENU_PAGE_CHANGED = "ZP_ON_MENU_PAGE_CHANGED";
    static constexpr const char* ON_PARSE_INSTALLATION_SYNC_FINISHED =
        "ZP_ON_PARSE_INSTALLATION_SYNC_FINISHED";
    static constexpr const char* ON_HERO_SKIN_CHANGED = "ZP_ON_HERO_SKIN_CHANGED";
    static constexpr const char* ON_THEME_CHANGED = "ZP_ON_THEME_CHANGED";
};
