#pragma once

#include <optional>
#include <string>

// A window's size in screen units, as SDL sizes windows.
struct WindowSize {
    int width = 0;
    int height = 0;

    bool operator==(const WindowSize&) const = default;
};

// Sizes a window can have on any screen the game is played on; anything else is a typing slip or
// a damaged file.
inline constexpr int kSmallestWindowSide = 100;
inline constexpr int kLargestWindowSide = 16384;
bool isSensibleWindowSize(WindowSize size);

// "WIDTHxHEIGHT" in whole numbers, such as "1280x720"; nullopt when the text is anything else or
// names a size that is not sensible.
std::optional<WindowSize> parseWindowSize(const std::string& text);
