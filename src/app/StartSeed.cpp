/*
 * Settles and reads the seed of a run.
 */
#include "app/StartSeed.h"

#include <SDL.h>

#include <charconv>

#include "platform/app/Log.h"

std::uint64_t startSeed(std::optional<std::uint64_t> asked) {
    // Tests whether a seed was given, not its value, so an asked seed of 0 counts.
    const std::uint64_t seed = asked ? *asked : SDL_GetPerformanceCounter();
    platform::log("Seed: " + std::to_string(seed));
    return seed;
}

std::optional<std::uint64_t> parseSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, seed);
    // Refuses "" and an overflow through ec, "12a" through end.
    if (ec != std::errc() || end != last) return std::nullopt;
    return seed;
}
