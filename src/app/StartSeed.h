#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The seed of the game's random numbers: the one asked for, or else the performance counter's.
// Either way it is logged as "Seed: N", so that the run can be played again with it.
std::uint64_t startSeed(std::optional<std::uint64_t> asked);

// A seed written as a whole number from 0 to 2^64 - 1, nothing around it; none otherwise.
std::optional<std::uint64_t> parseSeed(const std::string& text);
