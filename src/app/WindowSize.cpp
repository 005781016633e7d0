/*
 * Reads a size from text in one left-to-right pass, then applies the range check that is also
 * offered on its own.
 */
#include "app/WindowSize.h"

#include <charconv>

bool isSensibleWindowSize(WindowSize size) {
    auto sensible = [](int side) {
        return side >= kSmallestWindowSide && side <= kLargestWindowSide;
    };
    return sensible(size.width) && sensible(size.height);
}

std::optional<WindowSize> parseWindowSize(const std::string& text) {
    const char* const end = text.data() + text.size();
    WindowSize size;
    auto [afterWidth, widthError] = std::from_chars(text.data(), end, size.width);
    // from_chars stops at the first character that is no digit, here the 'x' of "1280x720"; end is
    // tested before it would be read.
    if (widthError != std::errc() || afterWidth == end || *afterWidth != 'x') return std::nullopt;
    auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, size.height);
    if (heightError != std::errc() || afterHeight != end) return std::nullopt;
    if (!isSensibleWindowSize(size)) return std::nullopt;
    return size;
}
